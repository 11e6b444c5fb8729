// The order of the source tree's layers and the check that every include points down it.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace dlt {

// The layers, lowest first. A file of a layer includes only files of its own layer and of the
// layers below it; the folders of one entry are one layer. The logic layers (all below "ui")
// build without the widgets, so they include no header of Qt Widgets either.
struct Layer
{
    QStringList folders;
    bool logic = false;
};
QList<Layer> SourceLayers();

struct IncludeFault
{
    QString file;     // relative to the tree's root
    int line = 0;     // 1-based
    QString included; // as written between the quotes or the angle brackets
    QString reason;   // one sentence
};

// Checks every .h and .cpp file under root's layer folders. widgetHeaders are the names a file
// may include Qt Widgets by ("QWidget", "QtWidgets/QWidget", "qwidget.h"...).
QList<IncludeFault> CheckIncludes(const QString &root, const QList<Layer> &layers,
                                  const QSet<QString> &widgetHeaders);

} // namespace dlt
