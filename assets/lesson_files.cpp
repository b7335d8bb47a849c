// The four lesson files of the text drills, written from the readable UTF-8
// sources in lessons/. Source format (repeated at the top of every source):
// leading lines starting with '#' are comments; then text sets of exactly six
// lines each, separated by one blank line; a line holding only "~" stands for
// an empty line of a set. The build stops on a source the drills could not
// show or the learner could not type: a character outside Windows-1250 or not
// on the Polish keyboard, a line over 210 bytes, a line wider than the line
// labels of the exercise screen, or fewer than 29 sets.

#include "art/style.h"
#include "assets/generator.h"
#include "common/cp1250.h"
#include "engine/exerciselayout.h"
#include "engine/lessonfile.h"

#include <QFontMetrics>
#include <QStringDecoder>
#include <vector>

namespace {

struct LessonSource {
    const char* source; // in the generator's sources
    const char* target; // in the program folder
};

constexpr LessonSource kLessons[] = {
    {"lessons/ciagi.txt", "ciagi.fas"},
    {"lessons/k_wyrazy.txt", "k_wyrazy.fas"},
    {"lessons/d_wyrazy.txt", "d_wyrazy.fas"},
    {"lessons/zdania.txt", "zdania.fas"},
};

const QString kEmptyLineMark = QStringLiteral("~");
// Besides printable ASCII, the letters a Polish keyboard types with right Alt.
const QString kPolishLetters = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
constexpr int kLineLabelFontPx = 16; // Label10..Label15: Arial 16

class SourceReader {
public:
    explicit SourceReader(QString name) : name_(std::move(name)), metrics_(Style::sans(kLineLabelFontPx)) {}

    std::vector<LessonFile::LineBytes> parse(const QByteArray& utf8)
    {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(utf8);
        if (decoder.hasError())
            assetFailure(QStringLiteral("%1: not valid UTF-8").arg(name_));
        const QStringList lines = text.split(QLatin1Char('\n'));

        std::vector<LessonFile::LineBytes> sets;
        LessonFile::LineBytes current;
        int filled = 0;
        int number = 0;
        while (number < lines.size() && lines[number].startsWith(QLatin1Char('#')))
            ++number;
        for (; number < lines.size(); ++number) {
            const QString& line = lines[number];
            const int lineNumber = number + 1;
            if (line.isEmpty()) {
                if (filled != 0 && filled != LessonFile::kLineCount)
                    fail(lineNumber, QStringLiteral("a text set needs exactly six lines, this one has %1").arg(filled));
                if (filled == LessonFile::kLineCount)
                    sets.push_back(current);
                filled = 0;
                continue;
            }
            if (filled == LessonFile::kLineCount)
                fail(lineNumber, QStringLiteral("a seventh line in a text set; sets are separated by a blank line"));
            current[static_cast<std::size_t>(filled++)] = encodeLine(line, lineNumber);
        }
        if (filled != 0 && filled != LessonFile::kLineCount)
            fail(static_cast<int>(lines.size()), QStringLiteral("the last text set has %1 lines, not six").arg(filled));
        if (filled == LessonFile::kLineCount)
            sets.push_back(current);
        if (static_cast<int>(sets.size()) < LessonFile::kSetCount)
            assetFailure(QStringLiteral("%1: %2 text sets; the draw needs at least %3")
                             .arg(name_)
                             .arg(sets.size())
                             .arg(LessonFile::kSetCount));
        return sets;
    }

private:
    [[noreturn]] void fail(int lineNumber, const QString& what) const
    {
        assetFailure(QStringLiteral("%1:%2: %3").arg(name_).arg(lineNumber).arg(what));
    }

    QByteArray encodeLine(const QString& line, int lineNumber) const
    {
        if (line == kEmptyLineMark)
            return {};
        for (QChar ch : line) {
            if (!Cp1250::encodeChar(ch))
                fail(lineNumber, QStringLiteral("'%1' (U+%2) is not a Windows-1250 character")
                                     .arg(ch)
                                     .arg(ch.unicode(), 4, 16, QLatin1Char('0')));
            const bool printableAscii = ch.unicode() >= 0x20 && ch.unicode() < 0x7F;
            if (!printableAscii && !kPolishLetters.contains(ch))
                fail(lineNumber, QStringLiteral("'%1' (U+%2) cannot be typed on the Polish keyboard")
                                     .arg(ch)
                                     .arg(ch.unicode(), 4, 16, QLatin1Char('0')));
        }
        if (line.endsWith(QLatin1Char(' ')))
            fail(lineNumber, QStringLiteral("a trailing space would have to be typed but cannot be seen"));
        const QByteArray bytes = Cp1250::encode(line);
        if (bytes.size() > LessonFile::kMaxLineLength)
            fail(lineNumber, QStringLiteral("%1 bytes; a line holds at most %2").arg(bytes.size()).arg(LessonFile::kMaxLineLength));
        // The label shows the line with one space appended.
        const int width = metrics_.horizontalAdvance(line + QLatin1Char(' '));
        if (width > ExerciseLayout::kTextLineWidth)
            fail(lineNumber, QStringLiteral("%1 px wide; the line labels are %2 px: \"%3\"")
                                 .arg(width)
                                 .arg(ExerciseLayout::kTextLineWidth)
                                 .arg(line));
        return bytes;
    }

    QString name_;
    QFontMetrics metrics_;
};

} // namespace

ORBIKA_ASSETS(lessonFiles)
{
    for (const LessonSource& lesson : kLessons) {
        const QString source = QString::fromLatin1(lesson.source);
        SourceReader reader(source);
        QByteArray file;
        for (const LessonFile::LineBytes& set : reader.parse(ctx.readSource(source)))
            file += LessonFile::encodeRecord(set);
        ctx.writeProgramFile(QString::fromLatin1(lesson.target), file);
    }
}
