// The operating system as the real program sees it.
#pragma once

#include "platform/platform.h"

#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QWidget>

namespace dlt {

class QtPlatform : public Platform
{
public:
    QtPlatform();

    // Message boxes are modal over this window.
    void setDialogParent(QWidget *parent) { m_parent = parent; }

    QString DriveRoot() const override;
    quint8 DriveType() const override;
    QDateTime Now() const override;
    void Randomize() override;
    double Rnd() override;
    bool Ask(const Message &message) override;
    void Notify(const QString &text) override;
    void CloseMessage() override;
    QStringList ScreenFonts() const override;
    void EmptyClipboard() override;
    void EndProgram() override;

private:
    QPointer<QWidget> m_parent;
    QPointer<QMessageBox> m_open; // the box Ask is showing
    QRandomGenerator m_random;
};

} // namespace dlt
