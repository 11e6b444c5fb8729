// dlt-makepictures [SOURCE_DIR]: paints the opening picture of the shipped test and the
// pictures of the test banks under tests/data, and writes them into the source tree.
// The pictures are committed; run this again only when the artwork changes.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>
#include <QVector>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace dlt {
namespace {

QFont Font(int pixelSize, bool bold = false)
{
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QImage Canvas(int width, int height, const QColor &top, const QColor &bottom)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// A line with a filled head at its end, the head length in pixels.
void Arrow(QPainter &painter, QPointF from, QPointF to, const QColor &colour, double width, double head)
{
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const QPointF left = to - QPointF(std::cos(angle - 0.45) * head, std::sin(angle - 0.45) * head);
    const QPointF right = to - QPointF(std::cos(angle + 0.45) * head, std::sin(angle + 0.45) * head);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF{to, left, right});
}

// The start screen of the shipped test, small enough to be seen whole in the picture box at
// the window's design size (its view is about 214 x 211 pixels at 15 twips per pixel): the
// title, and a singly linked list of three records reached from the pointer nachalo, whose
// last next field holds nil: crossed out, as in the textbooks, and labelled. It shows the topic and answers no question of the test.
// Nothing that matters lies within 10 pixels of the left and top edges, where the scroll bars
// of a larger window may cover a little of the view.
QImage OpeningPicture()
{
    constexpr int Width = 210, Height = 206;
    QImage image = Canvas(Width, Height, QColor(16, 52, 96), QColor(40, 120, 160));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.setPen(QColor(255, 230, 120));
    painter.setFont(Font(16, true));
    painter.drawText(QRect(4, 10, Width - 4, 24), Qt::AlignCenter, u"Динамични"_s);
    painter.drawText(QRect(4, 31, Width - 4, 24), Qt::AlignCenter, u"структури от данни"_s);
    painter.setPen(Qt::white);
    painter.setFont(Font(11));
    painter.drawText(QRect(0, 58, Width, 18), Qt::AlignCenter, u"указатели · записи · списъци"_s);
    painter.drawText(QRect(0, 74, Width, 18), Qt::AlignCenter, u"стек · опашка"_s);

    // The pointer variable, then the records; the arrows go on top of the boxes and the
    // dots, where the arrows start, on top of the arrows.
    const int top = 116;
    const QRectF head(12, top, 22, 26);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(230, 90, 70));
    painter.drawRoundedRect(head, 3, 3);
    painter.setPen(Qt::white);
    painter.setFont(Font(10, true));
    painter.drawText(QRectF(6, top - 17, 60, 14), Qt::AlignLeft | Qt::AlignVCenter, u" nachalo"_s);

    const int values[] = {7, 3, 9};
    const QColor fills[] = {QColor(250, 200, 60), QColor(120, 210, 120), QColor(110, 180, 250)};
    QVector<QPointF> starts{head.center()};
    QVector<QPointF> ends;
    for (int i = 0; i < 3; ++i) {
        const QRectF info(50 + i * 54, top, 26, 26);
        const QRectF next(info.right(), top, 16, 26);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(fills[i]);
        painter.drawRect(info);
        painter.setBrush(fills[i].lighter(130));
        painter.drawRect(next);
        painter.setFont(Font(13, true));
        painter.drawText(info, Qt::AlignCenter, QString::number(values[i]));
        if (i == 0) { // the fields are named once
            painter.setPen(Qt::white);
            painter.setFont(Font(9));
            painter.drawText(QRectF(info.left() - 6, info.bottom() + 2, 30, 12), Qt::AlignCenter, u"info"_s);
            painter.drawText(QRectF(next.left() - 2, next.bottom() + 2, 30, 12), Qt::AlignCenter, u"next"_s);
        }
        ends << QPointF(info.left() - 1, info.center().y());
        starts << next.center();
    }
    // The last next is nil: no arrow leaves it, a stroke crosses it out and it is labelled.
    const QColor arrow(255, 240, 160);
    for (int i = 0; i < 3; ++i)
        Arrow(painter, starts[i], ends[i], arrow, 2, 8);
    const QRectF last(50 + 2 * 54 + 26, top, 16, 26);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawLine(last.bottomLeft(), last.topRight());
    painter.setPen(Qt::white);
    painter.setFont(Font(9, true));
    painter.drawText(QRectF(last.center().x() - 15, last.bottom() + 2, 30, 12), Qt::AlignCenter, u"nil"_s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(starts[i], 2.5, 2.5);

    painter.setFont(Font(14, true));
    painter.setPen(QColor(255, 230, 120));
    painter.drawText(QRect(0, 170, Width, 24), Qt::AlignCenter, u"Тест по информатика"_s);
    return image;
}

QImage Labelled(int width, int height, const QString &text, int pixelSize, const QColor &ink, const QColor &paper)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(paper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(ink);
    painter.setFont(Font(pixelSize, true));
    painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
    return image;
}

QPolygonF Regular(QPointF centre, double radius, int sides)
{
    QPolygonF polygon;
    for (int i = 0; i < sides; ++i) {
        const double angle = 2 * M_PI * i / sides - M_PI / 2;
        polygon << centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
    }
    return polygon;
}

QImage SixOpening()
{
    QImage image = Canvas(320, 240, QColor(250, 250, 235), QColor(210, 230, 250));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(30, 60, 120));
    painter.setFont(Font(22, true));
    painter.drawText(QRect(0, 16, 320, 36), Qt::AlignCenter, u"Фигури и числа"_s);
    painter.setPen(QPen(QColor(200, 60, 40), 3));
    painter.setBrush(QColor(250, 200, 120));
    painter.drawPolygon(Regular(QPointF(70, 150), 45, 3));
    painter.setBrush(QColor(150, 220, 150));
    painter.drawRect(QRectF(125, 110, 75, 75));
    painter.setBrush(QColor(150, 190, 250));
    painter.drawEllipse(QPointF(255, 148), 40, 40);
    return image;
}

// Question 2 of bank-six: count the sides.
QImage SixHexagon()
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 80, 160), 5));
    painter.setBrush(QColor(200, 225, 255));
    painter.drawPolygon(Regular(QPointF(200, 150), 120, 6));
    return image;
}

// Explanation of question 4 of bank-six: the angles of a triangle.
QImage SixTriangle()
{
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(QColor(255, 250, 230));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(180, 40, 40), 2));
    painter.setBrush(QColor(255, 210, 160));
    painter.drawPolygon(QPolygonF{QPointF(10, 55), QPointF(90, 55), QPointF(38, 8)});
    painter.setPen(Qt::black);
    painter.setFont(Font(11, true));
    painter.drawText(QRect(0, 58, 100, 20), Qt::AlignCenter, u"α+β+γ=180°"_s);
    return image;
}

QImage SixCircle(bool withRadius)
{
    QImage image(240, 180, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 130, 60), 4));
    painter.setBrush(QColor(200, 240, 200));
    const QPointF centre(120, 90);
    painter.drawEllipse(centre, 70, 70);
    if (withRadius) {
        painter.setPen(QPen(QColor(200, 40, 40), 3));
        painter.drawLine(centre, centre + QPointF(70, 0));
        painter.setBrush(QColor(200, 40, 40));
        painter.drawEllipse(centre, 4, 4);
        painter.setPen(Qt::black);
        painter.setFont(Font(18, true));
        painter.drawText(QRectF(centre.x() + 20, centre.y() - 28, 30, 24), Qt::AlignCenter, u"r"_s);
        painter.setFont(Font(14));
        painter.drawText(QRect(0, 160, 240, 20), Qt::AlignCenter, u"r – радиус на кръга"_s);
    }
    return image;
}

// Explanation of question 1 of bank-five: a byte as eight bits.
QImage FiveByte()
{
    QImage image = Canvas(400, 300, QColor(240, 245, 255), QColor(205, 220, 245));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(20, 40, 100));
    painter.setFont(Font(24, true));
    painter.drawText(QRect(0, 30, 400, 40), Qt::AlignCenter, u"1 байт = 8 бита"_s);
    const char bits[] = "10110010";
    for (int i = 0; i < 8; ++i) {
        const QRectF cell(40 + i * 40, 120, 40, 56);
        painter.setPen(QPen(QColor(20, 40, 100), 2));
        painter.setBrush(bits[i] == '1' ? QColor(255, 200, 80) : QColor(255, 255, 255));
        painter.drawRect(cell);
        painter.setFont(Font(26, true));
        painter.drawText(cell, Qt::AlignCenter, QString(QChar::fromLatin1(bits[i])));
        painter.setFont(Font(12));
        painter.drawText(QRectF(cell.left(), cell.bottom() + 6, 40, 18), Qt::AlignCenter, QString::number(7 - i));
    }
    painter.setFont(Font(16));
    painter.drawText(QRect(0, 230, 400, 30), Qt::AlignCenter, u"номер на бита: от 7 (старши) до 0 (младши)"_s);
    return image;
}

bool Save(const QImage &image, const QString &path)
{
    QTextStream out(stdout);
    const bool jpeg = path.endsWith(u".jpg"_s);
    if (!image.save(path, jpeg ? "JPEG" : "PNG", jpeg ? 90 : -1)) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    out << path << " (" << image.width() << 'x' << image.height() << ")\n";
    return true;
}

} // namespace
} // namespace dlt

int main(int argc, char *argv[])
{
    using namespace dlt;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir root(app.arguments().size() > 1 ? app.arguments()[1] : QStringLiteral(DLT_SOURCE_DIR));
    const QString six = root.filePath(u"tests/data/bank-six/"_s);
    const QString five = root.filePath(u"tests/data/bank-five/"_s);
    const QColor ink(20, 40, 100);
    const QColor paper(255, 250, 225);
    bool ok = Save(OpeningPicture(), root.filePath(u"bank/KT_VELO7/opening.jpg"_s));
    ok = Save(SixOpening(), six + u"opening.png"_s) && ok;
    ok = Save(SixHexagon(), six + u"q2.png"_s) && ok;
    ok = Save(SixTriangle(), six + u"e4.jpg"_s) && ok;
    ok = Save(SixCircle(false), six + u"q5.png"_s) && ok;
    ok = Save(SixCircle(true), six + u"e5.png"_s) && ok;
    ok = Save(FiveByte(), five + u"e1.png"_s) && ok;
    ok = Save(Labelled(100, 80, u"1011₂"_s, 24, ink, paper), five + u"q3.png"_s) && ok;
    ok = Save(Labelled(200, 100, u"FF₁₆"_s, 40, ink, paper), five + u"q4.jpg"_s) && ok;
    ok = Save(Labelled(300, 150, u"FF₁₆ = 15·16 + 15 = 255"_s, 22, ink, paper), five + u"e4.png"_s) && ok;
    return ok ? 0 : 1;
}
