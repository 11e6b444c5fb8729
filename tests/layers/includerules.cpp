/*
 * Reads a source tree's files as text, line by line, and reports the includes that break the
 * layering. SourceLayers ranks the layers by their place in a list; CheckIncludes walks their
 * folders and compares the rank of the including file with the rank LayerOf finds for a quoted
 * name. Names in angle brackets are looked up in the caller's set of widget headers instead.
 * Faults are collected, not stopped at, so an empty list means no broken rule was found.
 */
#include "includerules.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace dlt {

QList<Layer> SourceLayers()
{
    // The place in this list is the rank: "bank" is 0, "ui" is 7, and "tools" and "bench" share 9.
    return {
        {{u"bank"_qs}, true},
        {{u"config"_qs}, true},
        {{u"platform"_qs}, true},
        {{u"run"_qs}, true},
        {{u"assess"_qs}, true},
        {{u"layout"_qs}, true},
        {{u"session"_qs}, true},
        {{u"ui"_qs}, false},
        {{u"app"_qs}, false},
        {{u"tools"_qs, u"bench"_qs}, false},
        {{u"tests"_qs, u"fuzz"_qs, u"packaging"_qs}, false},
    };
}

// The layer of a path relative to the root, by its first folder; -1 outside every layer.
static int LayerOf(const QString &relativePath, const QList<Layer> &layers)
{
    // A name without a folder, such as "includerules.h", is its own first section, matches no
    // layer and gives -1.
    const QString top = relativePath.section(u'/', 0, 0);
    for (qsizetype i = 0; i < layers.size(); ++i) {
        if (layers[i].folders.contains(top))
            return int(i);
    }
    return -1;
}

QList<IncludeFault> CheckIncludes(const QString &root, const QList<Layer> &layers,
                                  const QSet<QString> &widgetHeaders)
{
    // Group 1 is the opening quote or bracket, group 2 the name between; blanks around the # are
    // allowed.
    static const QRegularExpression include(
        uR"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"_qs);
    QList<IncludeFault> faults;
    for (qsizetype rank = 0; rank < layers.size(); ++rank) {
        for (const QString &folder : layers[rank].folders) {
            QDirIterator files(root + u'/' + folder, {u"*.h"_qs, u"*.cpp"_qs}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = files.next();
                // The extra 1 drops the slash after root, so root comes without a trailing one.
                const QString relative = path.mid(root.size() + 1);
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                    faults.append({relative, 0, {}, u"The file cannot be read."_qs});
                    continue;
                }
                int lineNumber = 0;
                while (!file.atEnd()) {
                    const QString line = QString::fromUtf8(file.readLine());
                    ++lineNumber;
                    const QRegularExpressionMatch match = include.match(line);
                    if (!match.hasMatch())
                        continue;
                    const QString name = match.captured(2);
                    if (match.captured(1) == u"\""_qs) {
                        const int target = LayerOf(name, layers);
                        // Equal ranks pass, and so does -1, which is below every rank.
                        if (target > rank) {
                            faults.append({relative, lineNumber, name,
                                           u"%1 is in a higher layer than %2."_qs.arg(
                                               name.section(u'/', 0, 0), folder)});
                        }
                    } else if (layers[rank].logic && widgetHeaders.contains(name)) {
                        faults.append({relative, lineNumber, name,
                                       u"A logic layer includes a header of Qt Widgets."_qs});
                    }
                }
            }
        }
    }
    return faults;
}

} // namespace dlt
