#include "tools/setup-gui/setupdialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

QString FileFilter()
{
    return u"Конфигурационни файлове (*.CFG *.cfg);;Всички файлове (*)"_s;
}

} // namespace

QString QtSetupDialogs::OpenPath(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, u"Отваряне на конфигурационен файл"_s, folder, FileFilter());
}

QString QtSetupDialogs::SavePath(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, u"Записване на конфигурационния файл"_s, suggested, FileFilter());
}

SaveAnswer QtSetupDialogs::AskSaveChanges(QWidget *parent, const QString &name)
{
    QMessageBox box(QMessageBox::Warning, u"Незаписани промени"_s,
                    u"Настройките в %1 са променени. Да се запишат ли промените?"_s.arg(name),
                    QMessageBox::NoButton, parent);
    QPushButton *save = box.addButton(u"Запиши"_s, QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(u"Не записвай"_s, QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(u"Отказ"_s, QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveAnswer::Save;
    if (box.clickedButton() == discard)
        return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

void QtSetupDialogs::ShowError(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, u"Настройки на теста"_s, text);
}

bool QtSetupDialogs::AskYesNo(QWidget *parent, const QString &text)
{
    return QMessageBox::question(parent, u"Настройки на теста"_s, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace dlt
