/*
 * A framed panel that shows one picture and passes on the user's wish to change it. Choosing a
 * file and dropping one both end in the picked signal with a path, and the remove button ends in
 * removed. The panel does not change its own display on either: it waits until its owner calls
 * showPicture.
 */
#include "tools/author/gui/picturefield.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

// The first local file among the dragged URLs. Web links are passed over and further files
// ignored; an empty string means there is nothing to take.
QString DroppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

} // namespace

PictureField::PictureField(const QString &name, const QString &caption, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    // Qt sends drag and drop events only to widgets that accept drops.
    setAcceptDrops(true);
    setToolTip(u"Пуснете тук файл с картинка или изберете файл."_s);
    auto *layout = new QHBoxLayout(this);
    m_thumbnail = new QLabel(this);
    m_thumbnail->setObjectName(name + u"Thumbnail"_s);
    m_thumbnail->setFixedSize(96, 96);
    m_thumbnail->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_thumbnail);
    auto *column = new QVBoxLayout;
    column->addWidget(new QLabel(caption, this));
    m_name = new QLabel(this);
    m_name->setObjectName(name + u"Name"_s);
    column->addWidget(m_name);
    auto *buttons = new QHBoxLayout;
    auto *choose = new QPushButton(u"Избери…"_s, this);
    choose->setObjectName(name + u"Choose"_s);
    auto *remove = new QPushButton(u"Махни"_s, this);
    remove->setObjectName(name + u"Remove"_s);
    buttons->addWidget(choose);
    buttons->addWidget(remove);
    buttons->addStretch();
    column->addLayout(buttons);
    layout->addLayout(column, 1);
    connect(choose, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, u"Изберете картинка"_s, QString(),
                                                          u"Картинки (*.png *.jpg *.jpeg *.bmp *.gif *.webp);;Всички файлове (*)"_s);
        // A cancelled dialog returns an empty path, which must not reach the owner as a choice.
        if (!path.isEmpty())
            emit picked(path);
    });
    connect(remove, &QPushButton::clicked, this, &PictureField::removed);
    showPicture({}, {});
}

void PictureField::showPicture(const QString &fileName, const QByteArray &bytes)
{
    m_name->setText(fileName.isEmpty() ? u"(няма картинка)"_s : fileName);
    const QImage image = QImage::fromData(bytes);
    // Empty or undecodable bytes both give a null image. The file name tells them apart: "?" for a
    // named picture that cannot be shown, blank for none. A 400x200 picture is scaled to 96x48.
    if (image.isNull())
        m_thumbnail->setText(fileName.isEmpty() ? QString() : u"?"_s);
    else
        m_thumbnail->setPixmap(QPixmap::fromImage(image.scaled(m_thumbnail->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void PictureField::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag not accepted here brings no drop event later.
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void PictureField::dropEvent(QDropEvent *event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    emit picked(path);
}

} // namespace dlt
