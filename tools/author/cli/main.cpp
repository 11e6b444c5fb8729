// dlt-author: without arguments the window in which a teacher makes and edits a test; with a
// command, the same checks and the same test program for scripted builds.
#include "tools/author/core/authorcommand.h"
#include "tools/author/gui/authorwindow.h"

#include "app/translations.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        QStringList arguments = app.arguments();
        arguments.removeFirst();
        return dlt::RunAuthorCommand(arguments, QCoreApplication::applicationDirPath(), out, err);
    }
    QApplication app(argc, argv);
    dlt::InstallBulgarianTranslations(app);
    dlt::AuthorWindow window(dlt::DefaultProgram(QCoreApplication::applicationDirPath()));
    window.show();
    return app.exec();
}
