#!/usr/bin/env python3
"""Writes the seed corpora of the results, lesson-file and film-index fuzzers.

Run once from the repository root (python3 fuzz/make_corpus.py); the outputs
are kept in fuzz/corpus/. Records are built field by field from their layout:
little-endian int32s and short strings (a length byte, then Windows-1250 text
padded with zero bytes to the field's capacity).
"""

import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent / "corpus"

MATERIAL = [
    "klawisze A S D F Space", "klawisze J K L ; Space", "klawisze E I R U", "klawisze W O Q P",
    "klawisze T Y G H", "klawisze C , V M", "klawisze X . Z /", "klawisze B N ' Enter",
    "klawisze [ ] 3 8 4 7", "klawisze 1 2 9 0", "klawisze 5 - 6 = Backspace",
    "klawisze A S D F Space J K L ;", "klawisze E I R U W O Q P", "klawisze T Y G H C , V M",
    "klawisze X . Z / B N '", "klawisze A S D F E I R U", "wpisywanie dużych znaków",
    "znaki nad cyframi (@, #, $...)", "polskie małe litery", "polskie duże litery",
    "przepisywanie ciągów liter", "przepisywanie krótkich wyrazów", "przepisywanie długich wyrazów",
    "przepisywanie pełnych zdań",
]
FINISHED = "ćwiczenie zakończone"


def short(text, capacity, length=None):
    data = text.encode("cp1250")[:capacity]
    return bytes([len(data) if length is None else length]) + data + bytes(capacity - len(data))


def entry(n, attempt=None):
    grade, precision, speed, status, date, time = attempt or ("",) * 6
    out = struct.pack("<ii", (n - 1) // 8 + 1, (n - 1) % 8 + 1)
    out += short(MATERIAL[n - 1], 45) + short(grade, 20) + short(precision, 10) + short(speed, 12)
    out += short(status, 45) + short(date, 15) + short(time, 15) + bytes(3)
    assert len(out) == 180
    return out


def user(name, attempts=None, name_length=None):
    attempts = attempts or {}
    out = b"".join(entry(n, attempts.get(n)) for n in range(1, 25))
    last = max(attempts) if attempts else 0
    if last:
        grade, precision, _, _, date, time = attempts[last]
        out += struct.pack("<ii", (last - 1) // 8 + 1, (last - 1) % 8 + 1)
        out += short(MATERIAL[last - 1], 45) + short(date, 12) + short(time, 12)
        out += short(grade, 20) + short(precision, 8)
    else:
        out += struct.pack("<ii", 0, 0) + short("", 45) + short("", 12) + short("", 12) + short("", 20) + short("", 8)
    out += short(name, 15, name_length) + bytes(18) + struct.pack("<i", 0) + bytes(56)
    assert len(out) == 4524
    return out


def lesson_record(lines, lengths=None):
    out = b""
    for i, line in enumerate(lines):
        out += short(line, 210, None if lengths is None else lengths[i])
    assert len(out) == 1266
    return out


def write(folder, name, content):
    path = ROOT / folder
    path.mkdir(parents=True, exist_ok=True)
    (path / name).write_bytes(content)


def results():
    done = ("bardzo dobry", "98,5%", "182 zn/min", FINISHED, "07.03.2024", "09:05:03")
    write("results", "anonim", user("Anonim"))
    write("results", "two_users", user("Anonim") + user("Łucja", {5: done, 12: done}))
    write("results", "three_users", user("Anonim", {1: done}) + user("Kasia") + user("ŻÓŁW", {24: done}))
    write("results", "truncated", (user("Anonim") + user("Kasia"))[: 4524 + 1000])
    write("results", "bad_length_byte", user("Anonim", name_length=200))


def lessons():
    lines = ["ala ma kota", "zażółć gęślą jaźń", "", "Kasia i Ola", "a" * 210, "koniec."]
    record = lesson_record(lines)
    write("lesson", "two_records", lesson_record(list(reversed(lines))) + record)
    write("lesson", "short_record", (record + record)[: 1266 + 600])
    write("lesson", "bad_length_byte", record + lesson_record(lines, [11, 255, 0, 211, 210, 7]))


def chunk(kind, body):
    return kind + struct.pack("<I", len(body)) + body + bytes(len(body) & 1)


def avi_stream(kind, handler):
    return chunk(b"LIST", b"strl" + chunk(b"strh", kind + handler + bytes(48)) + chunk(b"strf", bytes(40)))


def avi(streams, movi, microseconds=40000):
    header = chunk(b"avih", struct.pack("<I", microseconds) + bytes(52)) + b"".join(streams)
    body = (b"AVI " + chunk(b"LIST", b"hdrl" + header) + chunk(b"JUNK", bytes(10)) + chunk(b"LIST", b"movi" + movi)
            + chunk(b"idx1", bytes(16)))
    return b"RIFF" + struct.pack("<I", len(body)) + body


def films():
    jpeg = b"\xff\xd8\xff\xe0" + bytes(12) + b"\xff\xd9"
    pictures = chunk(b"00dc", jpeg) + chunk(b"00db", jpeg + b"x") + chunk(b"ix00", bytes(8))
    film = avi([avi_stream(b"vids", b"MJPG")], pictures, 83333)
    write("avi", "film", film)
    write("avi", "in_records", avi([avi_stream(b"vids", b"mjpg")], chunk(b"LIST", b"rec " + pictures)))
    write("avi", "cut", film[: film.index(b"00db") + 12])
    write("avi", "with_sound", avi([avi_stream(b"vids", b"MJPG"), avi_stream(b"auds", bytes(4))],
                                   pictures + chunk(b"01wb", bytes(6))))


results()
lessons()
films()
