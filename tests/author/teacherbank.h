// The teacher's test of the author tests: a new code, three questions, a question picture and
// an explanation picture, as the window makes it; and running a program in its own process.
#pragma once

#include "tools/author/core/authorbank.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>

namespace dlt::test {

using namespace Qt::StringLiterals;

// Gives a picture field with a black rectangle from (4, 4), half as wide and half as high, encoded
// in memory: 120 by 90 gets a rectangle of 60 by 45.
inline QByteArray PngOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // The painter is a temporary, so it ends with this statement, before save() reads the image.
    QPainter(&image).fillRect(QRect(QPoint(4, 4), size / 2), Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to take it from.
    image.save(&buffer, "PNG");
    return bytes;
}

// The tests start from this bank and expect the check to find nothing in it, so a change that
// brings even a warning fails them. They also count on its three questions, their order and the
// picture names.
inline AuthorBank TeacherBank()
{
    AuthorBank bank;
    bank.title = u"Въведение в програмирането - "_s;
    bank.topic = u"Цикли и условия"_s;
    bank.author = u"Автор на теста: учител по информатика"_s;
    bank.code = u"KT_NEW3"_s;
    bank.choiceCount = 3;
    bank.directions = u"Само един от отговорите е верен."_s;
    // The number after the choices is the correct one, counted from 1, and the weight is text. The
    // last two values name the question's and the explanation's picture.
    bank.questions = {
        {u"Колко пъти се изпълнява тялото на цикъла for i := 1 to 4?"_s, u"Пребройте стойностите на i."_s, true,
         {u"четири пъти"_s, u"три пъти"_s, u"пет пъти"_s}, 1, u"1"_s,
         u"Стойностите на i са 1, 2, 3 и 4: четири пъти; три пъти би било до 3, а пет пъти - от 0 до 4."_s, {},
         u"q1.png"_s, {}},
        {u"Кой оператор проверява условие?"_s, u"Търсете думата, след която идва условие."_s, true,
         {u"begin"_s, u"while"_s, u"var"_s}, 2, u"2"_s,
         u"while проверява условие преди всяко повторение; begin започва блок, а var описва променливи."_s, {}, {},
         u"e2.png"_s},
        {u"Какво прави операторът break в цикъл?"_s, u"Мислете какво става с цикъла."_s, true,
         {u"прекратява цикъла"_s, u"повтаря тялото"_s, u"пропуска едно повторение"_s}, 1, u"1"_s,
         u"break прекратява цикъла; повтаря тялото самият цикъл, а пропуска едно повторение continue."_s, {}, {},
         {}},
    };
    // The keys repeat the names given in the questions; a name without its entry here is a fault.
    bank.pictureFiles.insert(u"q1.png"_s, PngOf({120, 90}, Qt::yellow));
    bank.pictureFiles.insert(u"e2.png"_s, PngOf({200, 150}, Qt::cyan));
    return bank;
}

struct ProgramRun
{
    // Stays -1 when the program did not start, did not end in time or crashed.
    int exitCode = -1;
    QByteArray output; // what it printed; its warnings are in errors
    QByteArray errors;
};

// Runs a program on the offscreen platform and waits for its end.
inline ProgramRun RunProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForStarted(30000) || !process.waitForFinished(60000)) {
        process.kill();
        // Waits after the kill, so that the process is gone and what it printed can still be
        // collected below.
        process.waitForFinished();
        // Both streams go into output here, so a test that prints only output on failure still
        // shows the errors.
        run.output = "(did not run or end) " + process.readAllStandardOutput() + process.readAllStandardError();
        return run;
    }
    // A crashed process has no meaningful exit code, so it counts as -1 too.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

} // namespace dlt::test
