#include "ui/paint/glyphwarmup.h"

#include "bank/testbank.h"
#include "run/permutationtables.h"
#include "ui/paint/boxtext.h"
#include "ui/textbox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

// How many texts one idle turn draws: about a millisecond on a classroom computer.
constexpr int TextsPerTurn = 3;
// The start when the student does not register at once.
constexpr int StartAfterShownMs = 1000;
// The questions' texts as the run shows them are laid out this long after the first one is
// shown, while the student reads it.
constexpr int PrepareAfterShownMs = 1000;

// What the counters, the percentage, the time and the choices' marks are made of.
const auto Marks = u"0123456789 №/%.,:;-*()[]? tTs ABCDEFabcdef АБВГДЕабвгде IVXivx"_s;

} // namespace

GlyphWarmUp::GlyphWarmUp(QWidget *window, const TestBank &bank)
    : QObject(window)
    , m_window(window)
    , m_bank(bank)
{
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &GlyphWarmUp::step);
    window->installEventFilter(this);
    if (auto *name = window->findChild<QLineEdit *>(u"Text_Dru(0)"_s))
        connect(name, &QLineEdit::textChanged, this, &GlyphWarmUp::start);
    for (const auto &combo : {u"klas(0)"_s, u"klas(1)"_s}) {
        if (auto *box = window->findChild<QComboBox *>(combo))
            connect(box, &QComboBox::editTextChanged, this, &GlyphWarmUp::start);
    }
}

GlyphWarmUp::~GlyphWarmUp() = default;

bool GlyphWarmUp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show && !m_started) {
        m_window->removeEventFilter(this);
        QTimer::singleShot(StartAfterShownMs, this, &GlyphWarmUp::start);
    }
    return QObject::eventFilter(watched, event);
}

void GlyphWarmUp::start()
{
    // Before the window is shown its controls have neither their sizes nor their fonts.
    if (m_started || !m_window->isVisible())
        return;
    m_started = true;
    PermutationTables(); // the reveal's tile orders, built once, before the first reveal
    collect();
    m_idle.start();
}

void GlyphWarmUp::addLaterCaption(QPushButton *button, const QString &caption)
{
    m_captions.insert(button, caption);
}

void GlyphWarmUp::prepareQuestions(const QStringList &shownTexts)
{
    auto *box = m_window->findChild<TextBox *>(u"Text_otg(0)"_s);
    if (!box || box->smallestFontShare() <= 0)
        return; // a box that keeps its font lays a text out once anyway
    // While the student reads the first question: a moment after it is shown.
    QTimer::singleShot(PrepareAfterShownMs, this, [this, box = QPointer<TextBox>(box), shownTexts] {
        if (!box)
            return;
        for (const QString &text : shownTexts)
            m_items.append({box.data(), text, false});
        if (m_started && !m_idle.isActive())
            m_idle.start();
    });
}

void GlyphWarmUp::collect()
{
    for (QWidget *control : m_window->findChildren<QWidget *>()) {
        // A button shown only once the run starts ("?") is drawn too, at the place it has.
        if ((control->isVisible() || (qobject_cast<QPushButton *>(control) && control->window() == m_window))
            && (qobject_cast<QPushButton *>(control) || qobject_cast<QRadioButton *>(control)
                || qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control)))
            m_panels.append(control);
    }
    auto add = [this](const QString &name, const QString &text, bool bold = false) {
        if (auto *control = m_window->findChild<QWidget *>(name); control && !text.isEmpty())
            m_items.append({control, text, bold});
    };
    // What the click on "Въведи" shows first.
    for (auto caption = m_captions.cbegin(); caption != m_captions.cend(); ++caption)
        if (caption.key())
            m_items.append({caption.key(), caption.value(), false});
    add(u"cmdTest(5)"_s, u"?"_s);
    for (const auto &counter : {u"Text_Dru(1)"_s, u"Text_Dru(2)"_s, u"Text_Dru(3)"_s, u"Label1(0)"_s})
        add(counter, Marks);
    add(u"Text_Dru(4)"_s, u"Наказателно задържане от: 0123456789 [s]"_s);
    add(u"Text_otg(1)"_s, Marks);
    add(u"Text_otg(1)"_s, Marks, true);
    // Every question, its choices (plain, and bold as the right one is marked) and its
    // explanation, in the order of the test.
    const int count = m_bank.questionCount();
    for (int q = 1; q <= count; ++q) {
        add(u"Text_otg(0)"_s, m_bank.questionText(q));
        const QStringList choices = m_bank.answerList(q);
        for (qsizetype row = 1; row < choices.size(); ++row) {
            const QString box = u"Text_otg(%1)"_s.arg(row);
            add(box, choices[row]);
            add(box, choices[row], true);
        }
        add(u"Text_otg(7)"_s, m_bank.explanation(q));
    }
}

void GlyphWarmUp::step()
{
    // One control's panels make a turn.
    if (!m_panels.isEmpty()) {
        drawPanels(m_panels.takeFirst());
        return;
    }
    for (int drawn = 0; drawn < TextsPerTurn && m_next < m_items.size(); ++drawn)
        draw(m_items[m_next++]);
    if (m_next >= m_items.size()) {
        m_idle.stop();
        m_items.clear();
        m_items.squeeze();
        m_next = 0;
        m_scratch = QImage();
        m_twins.clear();
    }
}

void GlyphWarmUp::drawPanels(QWidget *control)
{
    if (!control || control->width() < 1 || control->height() < 1)
        return;
    // The option the control paints itself with (as QPushButton, QRadioButton, QLineEdit and
    // QComboBox make it), to be drawn in the states it is not in.
    QStyleOptionButton buttonOption;
    QStyleOptionFrame lineOption;
    QStyleOptionComboBox comboOption;
    QStyleOption *shown = nullptr;
    auto *button = qobject_cast<QAbstractButton *>(control);
    auto *radio = qobject_cast<QRadioButton *>(control);
    QStringList captions; // a button's caption, and the one the run gives it
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // An open list, a pressed or hovered arrow are states of their own: left alone.
        if (combo->view()->isVisible() || combo->underMouse())
            return;
        comboOption.initFrom(combo);
        comboOption.editable = combo->isEditable();
        comboOption.frame = combo->hasFrame();
        if (combo->hasFocus() && !comboOption.editable)
            comboOption.state |= QStyle::State_Selected;
        comboOption.subControls = QStyle::SC_All;
        comboOption.activeSubControls = QStyle::SC_None;
        comboOption.iconSize = combo->iconSize();
        shown = &comboOption;
    } else if (auto *push = qobject_cast<QPushButton *>(control)) {
        buttonOption.initFrom(push);
        if (push->isFlat())
            buttonOption.features |= QStyleOptionButton::Flat;
        if (push->menu())
            buttonOption.features |= QStyleOptionButton::HasMenu;
        if (push->autoDefault())
            buttonOption.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            buttonOption.features |= QStyleOptionButton::DefaultButton;
        if (push->isDown())
            buttonOption.state |= QStyle::State_Sunken;
        if (push->isChecked())
            buttonOption.state |= QStyle::State_On;
        if (!push->isFlat() && !push->isDown())
            buttonOption.state |= QStyle::State_Raised;
        buttonOption.icon = push->icon();
        buttonOption.iconSize = push->iconSize();
        captions << push->text();
        if (const QString later = m_captions.value(push); !later.isEmpty() && later != push->text())
            captions << later;
        shown = &buttonOption;
    } else if (radio) {
        buttonOption.initFrom(radio);
        if (radio->isDown())
            buttonOption.state |= QStyle::State_Sunken;
        buttonOption.state |= radio->isChecked() ? QStyle::State_On : QStyle::State_Off;
        buttonOption.icon = radio->icon();
        buttonOption.iconSize = radio->iconSize();
        captions << radio->text();
        shown = &buttonOption;
    } else if (auto *line = qobject_cast<QLineEdit *>(control)) {
        lineOption.initFrom(line);
        lineOption.rect = line->contentsRect();
        lineOption.lineWidth = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &lineOption, line) : 0;
        lineOption.midLineWidth = 0;
        lineOption.state |= QStyle::State_Sunken;
        if (line->isReadOnly())
            lineOption.state |= QStyle::State_ReadOnly;
        lineOption.features = QStyleOptionFrame::None;
        shown = &lineOption;
    } else {
        return;
    }
    const QStyle::State state = shown->state;
    const bool drawnAlready = control->isVisible(); // in the state it is in
    // The states a click passes through: a button under the mouse, pressed, with the focus
    // the press gives it, and released again; an answer chosen or not; a control enabled or
    // disabled by the click.
    QList<QStyle::State> states;
    for (const bool enabled : {true, false}) {
        for (const bool focused : {false, true}) {
            if (!enabled && focused && button)
                continue; // a disabled button gives up the focus
            QStyle::State other = state;
            other.setFlag(QStyle::State_Enabled, enabled);
            other.setFlag(QStyle::State_HasFocus, focused);
            QList<QStyle::State> clicks{other};
            if (button && enabled && !(buttonOption.features & QStyleOptionButton::Flat)) {
                for (const bool pressed : {false, true}) {
                    QStyle::State clicked = other | QStyle::State_MouseOver;
                    clicked.setFlag(QStyle::State_Sunken, pressed);
                    if (!radio)
                        clicked.setFlag(QStyle::State_Raised, !pressed);
                    clicks << clicked;
                    if (pressed)
                        clicks << (clicked & ~QStyle::State_MouseOver);
                }
            }
            for (QStyle::State click : std::as_const(clicks)) {
                if (radio) {
                    for (const bool on : {false, true}) {
                        click.setFlag(QStyle::State_On, on);
                        click.setFlag(QStyle::State_Off, !on);
                        states << click;
                    }
                } else {
                    states << click;
                }
            }
        }
    }
    QImage image(control->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (const QStyle::State other : std::as_const(states)) {
        const bool enabled = other.testFlag(QStyle::State_Enabled);
        const bool focused = other.testFlag(QStyle::State_HasFocus);
        // The colours a widget in that state paints with (as QWidget::palette() picks them),
        // and its painter as the widget starts it: pen, background and font.
        QPalette palette = control->palette();
        palette.setCurrentColorGroup(!enabled ? QPalette::Disabled
                                     : (other & QStyle::State_Active) || !control->isVisible() ? QPalette::Active
                                                                                               : QPalette::Inactive);
        shown->palette = palette;
        shown->state = other;
        painter.setPen(QPen(palette.brush(control->foregroundRole()), 1));
        painter.setBackground(palette.brush(control->backgroundRole()));
        painter.setFont(control->font());
        if (shown == &comboOption) {
            if (drawnAlready && other == state)
                continue;
            comboOption.state.setFlag(QStyle::State_Selected, focused && !comboOption.editable);
            control->style()->drawComplexControl(QStyle::CC_ComboBox, &comboOption, &painter, control);
        } else if (shown == &lineOption) {
            if (!drawnAlready || other != state)
                control->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &lineOption, &painter, control);
        } else {
            // The whole button, as the window's style keeps it, with each of its captions.
            buttonOption.rect = control->rect();
            for (const QString &caption : std::as_const(captions)) {
                if (drawnAlready && other == state && caption == captions.first())
                    continue;
                buttonOption.text = caption;
                control->style()->drawControl(radio ? QStyle::CE_RadioButton : QStyle::CE_PushButton, &buttonOption,
                                              &painter, control);
            }
        }
    }
    // A button's icon in each mode its label draws it in (disabled, plain, with the focus).
    if (button && !button->icon().isNull()) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
            button->icon().pixmap(button->iconSize(), button->devicePixelRatio(), mode);
    }
}

void GlyphWarmUp::draw(const Item &item)
{
    QWidget *control = item.control;
    if (!control)
        return;
    // A box that shows a long text in a smaller font finds that font by laying the text out
    // in one size after another, each a font of its own to load; its twin does all that here,
    // and draws the text as the box will.
    if (auto *box = qobject_cast<TextBox *>(control); box && box->smallestFontShare() > 0) {
        std::unique_ptr<TextBox> &twin = m_twins[box];
        if (!twin)
            twin = box->twin();
        QFont font = box->font();
        font.setBold(font.bold() || item.bold);
        twin->setFont(font);
        SetBoxText(twin.get(), item.text);
        QImage drawn(twin->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        twin->viewport()->render(&drawn);
        return;
    }
    QFont font = control->font();
    if (item.bold)
        font.setBold(true);
    // A multi-line box breaks its text at its own width, with its own tab stops, so that the
    // glyphs fall on the same fractions of a pixel as they will on the screen.
    QTextOption option;
    qreal width = -1;
    if (auto *box = qobject_cast<QPlainTextEdit *>(control)) {
        option = box->document()->defaultTextOption();
        width = box->viewport()->width() - 2 * box->document()->documentMargin();
    }
    if (m_scratch.isNull()) {
        const QSize size(qMax(1, m_window->width()), 64);
        m_scratch = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    QPainter painter(&m_scratch);
    for (const QString &paragraph : item.text.split(u'\n')) {
        if (paragraph.isEmpty())
            continue;
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            if (width > 0)
                line.setLineWidth(width);
        }
        layout.endLayout();
        // Each line at the top of the image: only the glyphs matter, not where they land.
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            line.draw(&painter, QPointF(0, -line.y()));
        }
    }
}

} // namespace dlt
