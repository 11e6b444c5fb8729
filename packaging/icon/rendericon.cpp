// dlt-rendericon SVG OUTDIR NAME SIZE...: writes OUTDIR/SIZExSIZE/apps/NAME.png for each size,
// the layout of an icon theme's folders (hicolor).
#include "packaging/icon/iconrender.h"

#include <QDir>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QTextStream err(stderr);
    if (args.size() < 4) {
        err << "usage: dlt-rendericon SVG OUTDIR NAME SIZE...\n";
        return 2;
    }
    const QString svg = args[0];
    const QDir out(args[1]);
    const QString name = args[2];
    for (const QString &sizeText : args.mid(3)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        QString error;
        const QImage image = ok ? dlt::RenderIcon(svg, size, &error) : QImage();
        if (image.isNull()) {
            err << "dlt-rendericon: " << (ok ? error : u"%1 is not a size"_s.arg(sizeText)) << "\n";
            return 1;
        }
        const QString folder = u"%1x%1/apps"_s.arg(size);
        const QString file = out.filePath(folder + u"/"_s + name + u".png"_s);
        if (!out.mkpath(folder) || !image.save(file, "PNG")) {
            err << "dlt-rendericon: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
