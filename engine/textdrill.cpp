#include "engine/textdrill.h"

#include "engine/keyboardgeometry.h"

#include <string_view>

namespace {

namespace G = KeyboardGeometry;

// Which characters get outlines: the characters of `chars` are typed with the
// key of the same place in `keys`, together with `modifier` (0: alone).
struct OutlineRule {
    std::u16string_view chars;
    std::string_view keys;
    int modifier;
};

constexpr OutlineRule kOutlineRules[] = {
    {u"abcdefghijklmnopqrstuvwxyz0123456789-=[];,. ", "abcdefghijklmnopqrstuvwxyz0123456789-=[];,. ", 0},
    {u"ABCDEFGRSTWXZ", "abcdefgrstwxz", G::kRightShift},
    {u"HIJKLMNOPU", "hijklmnopu", G::kLeftShift},
    {u"!@#$%", "12345", G::kRightShift},
    {u"*()", "890", G::kLeftShift},
    {u"ąćęłńóśźż", "acelnosxz", G::kRightAlt},
};

} // namespace

TextDrill::TextDrill(const LessonFile::Lines& lines)
{
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        labels_[i] = lines[i] + QLatin1Char(' ');
        plannedLength_ += static_cast<int>(labels_[i].size());
    }
    expected_ = labels_[0].front();
}

bool TextDrill::judge(QStringView typed)
{
    const bool correct = typed.size() == 1 && typed.front() == expected_;
    consumePosition();
    QString& current = labels_[0];
    if (current.size() >= 2) {
        expected_ = current.front();
    } else if (current.size() == 1) {
        // Only the appended space is left: the line shows blank until Enter.
        expected_ = kEnter;
        current.clear();
        awaitingEnter_ = true;
    }
    // An empty current line comes only after the last line; the expected
    // character then stays as it was.
    return correct;
}

int TextDrill::positionsLeft() const
{
    int left = awaitingEnter_ ? 1 : 0;
    for (const QString& label : labels_)
        left += static_cast<int>(label.size());
    return left;
}

void TextDrill::consumePosition()
{
    if (!labels_[0].isEmpty())
        labels_[0].remove(0, 1);
    if (labels_[0].isEmpty()) {
        awaitingEnter_ = false;
        for (std::size_t i = 0; i + 1 < labels_.size(); ++i)
            labels_[i] = labels_[i + 1];
        labels_.back().clear();
    }
}

int TextDrill::outlineOfKey(char c)
{
    if (c == ' ')
        return G::kSpace;
    for (const G::Outline& o : G::kOutlines)
        if (o.key[0] == c && o.key[1] == '\0')
            return o.shape;
    return 0;
}

KeyOutlines TextDrill::outlinesFor(QChar expected)
{
    if (expected == kEnter)
        return {0, 0, true};
    for (const OutlineRule& rule : kOutlineRules) {
        const std::size_t at = rule.chars.find(expected.unicode());
        if (at != std::u16string_view::npos)
            return {outlineOfKey(rule.keys[at]), rule.modifier, false};
    }
    return {};
}
