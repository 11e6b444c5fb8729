#include "app/qtplatform.h"

#include "config/messages.h"
#include "platform/drive.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>

namespace dlt {

QtPlatform::QtPlatform()
    : m_random(quint32(QDateTime::currentMSecsSinceEpoch()))
{
}

QString QtPlatform::DriveRoot() const
{
    return DriveRootOf(QDir::currentPath());
}

quint8 QtPlatform::DriveType() const
{
    return DriveTypeOf(QDir::currentPath());
}

QDateTime QtPlatform::Now() const
{
    return QDateTime::currentDateTime();
}

void QtPlatform::Randomize()
{
    m_random.seed(quint32(QDateTime::currentMSecsSinceEpoch()));
}

double QtPlatform::Rnd()
{
    return m_random.generateDouble();
}

bool QtPlatform::Ask(const Message &message)
{
    QMessageBox box(m_parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(QString::fromUtf8(MessageTitle));
    box.setText(message.text);
    box.setIcon(message.icon == Message::Icon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon);
    QPushButton *yes = nullptr;
    if (message.buttons == Message::Buttons::YesNo) {
        yes = box.addButton(QMessageBox::Yes);
        QPushButton *no = box.addButton(QMessageBox::No);
        box.setDefaultButton(message.defaultButton == 2 ? no : yes);
        box.setEscapeButton(no);
    } else {
        box.setDefaultButton(box.addButton(QMessageBox::Ok));
    }
    const QPointer<QMessageBox> outer = m_open;
    m_open = &box;
    box.exec();
    m_open = outer;
    return yes && box.clickedButton() == yes;
}

void QtPlatform::CloseMessage()
{
    if (m_open)
        m_open->done(QMessageBox::No);
}

void QtPlatform::Notify(const QString &text)
{
    QMessageBox box(m_parent);
    box.setWindowModality(Qt::ApplicationModal);
    // The program's name, as every message box of the program has it (the executable's
    // name, Qt's default, is no word a student reads).
    box.setWindowTitle(QString::fromUtf8(MessageTitle));
    box.setText(text);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

QStringList QtPlatform::ScreenFonts() const
{
    return QFontDatabase::families();
}

void QtPlatform::EmptyClipboard()
{
    // Under X11 a selection is a clipboard of its own, pasted with the middle button.
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->clear(QClipboard::Selection);
}

void QtPlatform::EndProgram()
{
    // The window has closed its files and stops handling events; leave the event loop
    // (or, before it runs, the start-up returns and main() ends).
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

} // namespace dlt
