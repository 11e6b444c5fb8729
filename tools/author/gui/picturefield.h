// A picture of the test in the author's window: its thumbnail and name, a button to choose a
// file, one to take it away, and a file dropped onto it.
#pragma once

#include <QFrame>

class QLabel;

namespace dlt {

class PictureField : public QFrame
{
    Q_OBJECT

public:
    // name is the field's objectName; its buttons are name + "Choose" and name + "Remove".
    PictureField(const QString &name, const QString &caption, QWidget *parent = nullptr);

    void showPicture(const QString &fileName, const QByteArray &bytes);

signals:
    void picked(const QString &path); // chosen or dropped
    void removed();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QLabel *m_thumbnail = nullptr;
    QLabel *m_name = nullptr;
};

} // namespace dlt
