#include "common/hidpi.h"

#include <algorithm>

namespace {
// The name without its extension; a dot in a folder name is not one.
QString stem(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return dot > slash ? name.left(dot) : name;
}
} // namespace

bool Hidpi::wantsSharp(qreal devicePixelRatio)
{
    return devicePixelRatio > 1.0;
}

QString Hidpi::sharpDesign(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return stem(name) + QStringLiteral("@2x") + (dot > name.lastIndexOf(QLatin1Char('/')) ? name.mid(dot) : QString());
}

QString Hidpi::sharpProgramFile(const QString& relativeName)
{
    return stem(relativeName) + QStringLiteral("@2x.png");
}
