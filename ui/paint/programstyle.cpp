/*
 * Puts a proxy over the application's style that answers requests for the two extension icons with
 * an engine holding just the base style and the icon's identifier. The first call that paints,
 * measures or tests that engine for null fetches the real icon, and later calls use the kept one.
 * Other icons, and right-to-left ones, come from the base style at once.
 */
#include "ui/paint/programstyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

namespace dlt {

namespace {

// Stands in for one of the style's standard icons and fetches it at its first use.
class DeferredIconEngine : public QIconEngine
{
public:
    DeferredIconEngine(QStyle *style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine *clone() const override
    {
        auto *copy = new DeferredIconEngine(m_style, m_which);
        // A copy made after the fetch shares its result; one made before it fetches for itself.
        copy->m_icon = m_icon;
        copy->m_fetched = m_fetched;
        return copy;
    }

private:
    const QIcon &icon()
    {
        if (!m_fetched) {
            // Set even if the style returns a null icon, so the style is asked once.
            m_fetched = true;
            // The pointer turns null when the style is destroyed; the application's current style
            // is asked then.
            QStyle *style = m_style ? m_style.data() : QApplication::style();
            m_icon = style->standardIcon(m_which);
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_fetched = false;
};

} // namespace

ProgramStyle::ProgramStyle(const QString &key)
    : QProxyStyle(key)
    , m_key(key)
{
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        // Fetched later without the option and the widget (the widget may be gone by then):
        // for these two icons they choose only between the left-to-right and the
        // right-to-left images, so a right-to-left one is fetched at once.
        const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QApplication::isRightToLeft();
        // The engine gets the base style, not this one: asked again, this style would hand back
        // another deferred icon, and the fetch would never reach a real one.
        if (!rightToLeft)
            return QIcon(new DeferredIconEngine(baseStyle(), icon));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void ProgramStyle::Install()
{
    QStyle *current = QApplication::style();
    if (!current || dynamic_cast<ProgramStyle *>(current))
        return;
    // Built from the name, not around the current style, because setStyle may delete the style it
    // replaces.
    QApplication::setStyle(new ProgramStyle(current->name()));
}

QString ProgramStyle::Key(const QStyle *style)
{
    if (const auto *program = dynamic_cast<const ProgramStyle *>(style))
        return program->m_key;
    return style ? style->name() : QString();
}

} // namespace dlt
