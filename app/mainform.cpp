#include "app/mainform.h"

#include "app/firstshow.h"
#include "bank/testbank.h"
#include "bank/textnumber.h"
#include "layout/appearance.h"
#include "layout/fontfamily.h"
#include "platform/platform.h"
#include "ui/cwiat.h"
#include "ui/entrycombobox.h"
#include "ui/focusring.h"
#include "ui/paint/bandedstyle.h"
#include "ui/paint/boxtext.h"
#include "ui/paint/glyphwarmup.h"
#include "ui/paint/keptframestyle.h"
#include "ui/paint/paintcaches.h"
#include "ui/paint/programstyle.h"
#include "ui/pictureviewer.h"
#include "ui/proportionallayout.h"
#include "ui/ribbonshape.h"
#include "ui/textbox.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QThreadPool>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

const auto DesignFont = u"Times New Roman"_s;

// The start instructions: seven lines, each opened by a tab and closed by a line break.
const QStringList StartInstructions = {
    u"Тук може да се изписва  обяснение към дискутирания въпрос, ако това не е забранено"_s,
    u"За да започнете теста  трябва да:"_s,
    u"1) въведете името си;"_s,
    u"2) изберете и  посочите  номера си в клас;"_s,
    u"3) изберете и  посочите  класа си"_s,
    u"4) да натиснете бутон \"Въведи\""_s,
    u"Внимание! Прескачането на въпрос се оценява като грешен отговор."_s,
};

QString StartInstructionsText()
{
    QString text;
    for (const QString &line : StartInstructions)
        text += u'\t' + line + u'\n';
    return text;
}

QString InitialExplanationText()
{
    const QString indent(14, u' ');
    QString text = indent + u"Това са начални инструкции за динамичен обучващ тест.\t\n"_s;
    text += indent + StartInstructions[0] + u'\n';
    for (int line = 1; line < StartInstructions.size(); ++line)
        text += u'\t' + StartInstructions[line] + u'\n';
    return text;
}

QString ordinal(int slot)
{
    static const QStringList words = {u"1-вия"_s, u"2-рия"_s, u"3-тия"_s, u"4-тия"_s, u"5-тия"_s, u"6-тия"_s};
    return words[slot - 1];
}

void setBackColour(QWidget *w, QPalette::ColorRole role, quint32 value)
{
    QPalette p = w->palette();
    p.setColor(role, FromBgr(value));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QFont designFont(double points, bool bold = false, bool italic = false)
{
    QFont font(DrawnFamily(DesignFont));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

TextBox *makeTextBox(QWidget *parent, const QString &name, const QFont &font)
{
    auto *box = new TextBox(parent); // copying locked until the configuration allows it
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFont(font);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    setBackColour(box, QPalette::Base, 0xC8C8C8);
    box->viewport()->setCursor(Qt::WhatsThisCursor);
    return box;
}

QLineEdit *makeInfoBox(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    // The text after the font: a text given first is laid out in the default font as well.
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(designFont(12));
    box->setText(text);
    box->setToolTip(tip);
    box->setCursor(Qt::ForbiddenCursor);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Window));
    box->setPalette(p);
    return box;
}

QPushButton *makeButton(QWidget *parent, int index, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(u"cmdTest(%1)"_s.arg(index));
    button->setFont(designFont(12));
    button->setFocusPolicy(Qt::StrongFocus);
    // Enter presses the focused button as Space does; outside a dialog a button takes Enter
    // only when it is marked as a default one.
    button->setAutoDefault(true);
    return button;
}

// The arrows of the back and forward buttons: a white arrow on a green disc lit from the top
// left, drawn at the size the button asks for (twice or more of it on a scaled screen) and
// kept. The style's own arrows are image files, and the first image file read costs the
// start-up more than all the drawing.
class ArrowIconEngine : public QIconEngine
{
public:
    explicit ArrowIconEngine(Qt::ArrowType direction) : m_direction(direction) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const quint64 key = quint64(size.width()) << 40 | quint64(size.height()) << 8 | quint64(mode);
        if (const auto kept = m_drawn.constFind(key); kept != m_drawn.cend())
            return *kept;
        QPixmap drawn = draw(size);
        // Disabled and selected arrows are derived by the style, as it does for its own icons.
        if (mode != QIcon::Normal && mode != QIcon::Active) {
            QStyleOption option;
            option.palette = QApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        m_drawn.insert(key, drawn);
        return drawn;
    }

    QIconEngine *clone() const override { return new ArrowIconEngine(m_direction); }

private:
    QPixmap draw(const QSize &size) const
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // A unit square, centred in the pixmap.
        const int side = qMin(size.width(), size.height());
        painter.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
        painter.scale(side, side);
        QLinearGradient light(0.2, 0.2, 0.62, 0.62);
        light.setColorAt(0, QColor(0x7e, 0xc3, 0x3b));
        light.setColorAt(1, QColor(0x3a, 0x77, 0x14));
        painter.setPen(QPen(QColor(0x0c, 0x4e, 0x00), 0.045));
        painter.setBrush(light);
        painter.drawEllipse(QPointF(0.5, 0.5), 0.44, 0.44);
        if (m_direction == Qt::RightArrow) {
            painter.translate(1, 0);
            painter.scale(-1, 1);
        }
        painter.setPen(QPen(Qt::white, 0.14, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF{{0.47, 0.25}, {0.245, 0.5}, {0.47, 0.75}});
        painter.drawLine(QPointF(0.27, 0.5), QPointF(0.79, 0.5));
        return pixmap;
    }

    Qt::ArrowType m_direction;
    QHash<quint64, QPixmap> m_drawn;
};

} // namespace

MainForm::MainForm(Platform &platform, const TestBank &bank, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_platform(platform)
    , m_bank(bank)
    , m_session(platform, bank, static_cast<RunView &>(*this))
{
    setObjectName(u"MainForm"_s);
    // Twips become pixels at the screen's own resolution.
    if (const QScreen *shown = screen())
        SetScreenResolution(shown->logicalDotsPerInch());
    const bool caches = PaintCaches::Enabled();
    if (caches)
        ProgramStyle::Install();
    // The raster engine hands a fill of many rows to the global thread pool and waits for
    // it; the pool's threads end after 30 s without work, and a student reads a question
    // for longer than that, so the next click would wait for new threads to be made. The
    // threads the first paint makes are kept instead (the setting holds for threads made
    // after it).
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    buildControls();
    buildMenus();
    new FirstShow(this);
    if (caches) {
        m_warmUp = new GlyphWarmUp(this, bank);
        m_warmUp->addLaterCaption(button(Command::Enter), HelpCaption);
    }
}

MainForm::~MainForm() = default;

void MainForm::buildControls()
{
    m_surface = new QWidget(this);
    m_surface->setObjectName(u"MainFormSurface"_s);
    setCentralWidget(m_surface);
    setBackColour(m_surface, QPalette::Window, 0x808080);
    setFont(designFont(12));
    m_layout = new ProportionalLayout(m_surface);
    // On a window too small for the design's fonts, every control's font shrinks with it.
    m_layout->setFontReference(QSizeF(FontReferenceWidth, FontReferenceHeight));

    // The question box, the six choice boxes and the explanation box.
    TextBox *question = makeTextBox(m_surface, u"Text_otg(0)"_s, designFont(12, true));
    question->setSmallestFontShare(QuestionFontShare); // a long question is shown smaller
    m_questionBox = question;
    for (int slot = 1; slot <= 6; ++slot)
        m_choiceBoxes[size_t(slot)] = makeTextBox(m_surface, u"Text_otg(%1)"_s.arg(slot), designFont(12));
    m_explanationBox = makeTextBox(m_surface, u"Text_otg(7)"_s, designFont(12, true, true));

    m_answerFrame = new QFrame(m_surface);
    m_answerFrame->setObjectName(u"Frame1"_s);
    m_answerFrame->setFrameShape(QFrame::NoFrame);
    setBackColour(m_answerFrame, QPalette::Window, 0x808080);
    m_answerGroup = new QButtonGroup(this);
    m_answerGroup->setExclusive(true);
    for (int slot = 1; slot <= 6; ++slot) {
        auto *choice = new QRadioButton(m_answerFrame);
        choice->setObjectName(u"Otgowor(%1)"_s.arg(slot));
        choice->setEnabled(false);
        choice->setFont(designFont(8.25));
        choice->setToolTip(u"За въвеждане номера на правилния отговор "_s);
        setBackColour(choice, QPalette::Window, 0xE0E0E0);
        m_answerGroup->addButton(choice, slot);
        connect(choice, &QRadioButton::toggled, this, [this, slot](bool checked) {
            if (checked && !m_selectingInCode)
                forward([this, slot] { m_session.choose(slot); });
        });
        m_choiceButtons[size_t(slot)] = choice;
    }

    m_nameBox = new QLineEdit(m_surface);
    m_nameBox->setObjectName(u"Text_Dru(0)"_s);
    m_nameBox->setMaxLength(40);
    m_nameBox->setFont(designFont(11.25));
    m_nameBox->setToolTip(u"Необходимо е да въведете името си във формат: Име Презиме Фамилия"_s);
    m_counterBox = makeInfoBox(m_surface, u"Text_Dru(1)"_s, u"№ въпрос"_s,
                               u"Текущ номер въпрос/ достигнат максимален номер въпрос/ общ брой въпроси в теста"_s);
    m_percentBox = makeInfoBox(m_surface, u"Text_Dru(2)"_s, u"%"_s,
                               u"Процент успеваемост - съотношение между броя правилни отговора/ броя зададени или задължителни въпроса"_s);
    m_gradeBox = makeInfoBox(m_surface, u"Text_Dru(3)"_s, u"Оценка"_s,
                             u"Текуща оценка - формирането й е в съответствие с получения процент правилни отговора/брой преминати въпроса"_s);
    m_holdBox = makeInfoBox(m_surface, u"Text_Dru(4)"_s,
                            u"/Трябва да се въведат Име, презиме, фамилия;    №;    клас/"_s, QString());
    m_directionsBox = makeTextBox(m_surface, u"Text_Dru(5)"_s, designFont(12));
    m_directionsBox->hide();

    m_numberCombo = new EntryComboBox(m_surface);
    m_classCombo = new EntryComboBox(m_surface);
    for (QComboBox *combo : {m_numberCombo, m_classCombo}) {
        combo->setObjectName(combo == m_numberCombo ? u"klas(0)"_s : u"klas(1)"_s);
        // The font first, so that the edit field is made in it.
        combo->setFont(designFont(12));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    for (int number = 1; number <= 30; ++number)
        m_numberCombo->addItem(number < 10 ? u" "_s + QString::number(number) : QString::number(number));
    for (int grade : {9, 10, 11, 12})
        for (const QString &letter : {u"а"_s, u"б"_s, u"в"_s, u"г"_s, u"д"_s, u"е"_s})
            m_classCombo->addItem((grade < 10 ? u" "_s : QString()) + QString::number(grade) + letter);
    for (QComboBox *combo : {m_numberCombo, m_classCombo}) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        // The list offers what matches the typed text, anywhere in an entry; what the
        // student types is what is registered, never completed into another entry.
        combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
        combo->completer()->setFilterMode(Qt::MatchContains);
    }
    m_numberCombo->setToolTip(
        u"Необходимо е да въведете и/или изберете (с плъзгача) и посочите (с курсора) номера си в клас"_s);
    m_classCombo->setToolTip(u"Необходимо е да въведете и/или изберете (с плъзгача) и посочите (с курсора) клас"_s);

    m_commands[0] = makeButton(m_surface, 0, u"Въведи"_s);
    m_commands[0]->setToolTip(u"Едва след въвеждане на данни за име, № в клас и клас ще стартира задаването на въпроси!"_s);
    m_commands[1] = makeButton(m_surface, 1, u"Оцени"_s);
    m_commands[1]->setToolTip(u"Извежда текущата оценка"_s);
    m_commands[2] = makeButton(m_surface, 2, u"Обясни"_s);
    m_commands[2]->setToolTip(u"Извежда обяснения към зададения въпрос"_s);
    m_commands[2]->setCursor(Qt::SizeAllCursor);
    m_commands[3] = makeButton(m_surface, 3, QString());
    m_commands[3]->setIcon(QIcon(new ArrowIconEngine(Qt::LeftArrow)));
    m_commands[3]->setToolTip(u"Позволява връщане към предходен въпрос за корекция/преглед"_s);
    m_commands[4] = makeButton(m_surface, 4, QString());
    m_commands[4]->setIcon(QIcon(new ArrowIconEngine(Qt::RightArrow)));
    m_commands[4]->setToolTip(u"Позволява преминаване към следващ въпрос"_s);
    for (Command arrow : {Command::Back, Command::Forward})
        button(arrow)->setCursor(Qt::SizeHorCursor);
    m_commands[5] = makeButton(m_surface, 5, u"?"_s);
    m_commands[5]->setFont(designFont(24, true));
    m_commands[5]->setToolTip(u"Маха грешен отговор, но намалява оценката"_s);
    m_commands[5]->hide();
    for (Command command : {Command::Evaluate, Command::Explain, Command::Back, Command::Forward})
        button(command)->setEnabled(false);
    for (int i = 0; i < CommandCount; ++i)
        connect(m_commands[size_t(i)], &QPushButton::clicked, this, [this, i] { onCommand(Command(i)); });

    const auto timeTip = u"Показва съотношение между изтекло и общо време отделени за въпроса/теста"_s;
    m_timeLabel = new QLabel(u"  "_s, m_surface);
    m_timeLabel->setObjectName(u"Label1(0)"_s);
    m_timeLabel->setAlignment(Qt::AlignCenter);
    m_timeLabel->setToolTip(timeTip);
    m_timeLabel->hide();
    m_fontCaption = new QLabel(u"Избор на шрифт"_s, m_surface);
    m_fontCaption->setObjectName(u"Label1(1)"_s);
    m_fontCaption->setToolTip(timeTip);
    m_fontCaption->setEnabled(false);
    m_fontCaption->hide();

    for (int i = 0; i < RibbonShapeCount; ++i) {
        m_ribbonShapes[size_t(i)] = RibbonShape::CreateRibbon(i, m_surface);
        m_ribbonShapes[size_t(i)]->setObjectName(u"Shape_Lenta(%1)"_s.arg(i));
        m_ribbonShapes[size_t(i)]->hide();
    }

    m_picture = new PictureViewer(m_surface);
    m_picture->hide();

    m_fontList = new QListWidget(m_surface);
    m_fontList->setObjectName(u"List_font(1)"_s);
    m_fontList->hide();

    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(u"Timer1"_s);
    m_clockTimer->setInterval(1000);
    m_clockTimer->setTimerType(Qt::PreciseTimer);
    connect(m_clockTimer, &QTimer::timeout, this, &MainForm::onTimer1);
    m_revealTimer = new QTimer(this);
    m_revealTimer->setObjectName(u"Timer2"_s);
    m_revealTimer->setInterval(0);
    m_revealTimer->setTimerType(Qt::PreciseTimer);
    connect(m_revealTimer, &QTimer::timeout, this, &MainForm::onTimer2);

    // Every control by its slot of the proportional layout, at its design place.
    QWidget *bySlot[LayoutSlotCount] = {};
    bySlot[0] = m_questionBox;
    for (int slot = 1; slot <= 6; ++slot)
        bySlot[slot] = m_choiceBoxes[size_t(slot)];
    bySlot[ExplanationSlot] = m_explanationBox;
    for (int i = 0; i < CommandCount; ++i)
        bySlot[8 + i] = m_commands[size_t(i)];
    for (int slot = 1; slot <= 6; ++slot)
        bySlot[13 + slot] = m_choiceButtons[size_t(slot)];
    bySlot[20] = m_timeLabel;
    bySlot[21] = m_fontCaption;
    const QLineEdit *lines[] = {m_nameBox, m_counterBox, m_percentBox, m_gradeBox, m_holdBox};
    for (int i = 0; i < 5; ++i)
        bySlot[22 + i] = const_cast<QLineEdit *>(lines[i]);
    bySlot[27] = m_directionsBox;
    bySlot[ComboSlots[0]] = m_numberCombo;
    bySlot[ComboSlots[1]] = m_classCombo;
    for (int i = 0; i < RibbonShapeCount; ++i)
        bySlot[TimeRibbonSlot + i] = m_ribbonShapes[size_t(i)];
    bySlot[37] = m_answerFrame;
    bySlot[40] = m_picture;
    bySlot[41] = m_picture->HScroll_T();
    bySlot[42] = m_picture->VScroll_T();
    const auto &design = DesignSlots();
    for (int slot = 0; slot < LayoutSlotCount; ++slot) {
        if (!bySlot[slot] || !design[slot])
            continue;
        QRect place = TwipsToPixels(design[slot]->rect);
        if (slot == ComboSlots[0] || slot == ComboSlots[1])
            place.setHeight(bySlot[slot]->sizeHint().height());
        bySlot[slot]->setGeometry(place);
        m_layout->addControl(bySlot[slot], slot);
    }

    // The text boxes' frames and the line edits' panels, drawn once for each state (see
    // KeptFrameStyle).
    if (PaintCaches::Enabled()) {
        auto *frames = new KeptFrameStyle(QStyleFactory::create(ProgramStyle::Key(style())));
        frames->setParent(this);
        for (QPlainTextEdit *box : textBoxes())
            box->setStyle(frames);
        m_directionsBox->setStyle(frames);
        for (QLineEdit *line : {m_nameBox, m_counterBox, m_percentBox, m_gradeBox, m_holdBox})
            line->setStyle(frames);
        for (QPushButton *command : m_commands)
            command->setStyle(frames);
        for (int slot = 1; slot <= 6; ++slot)
            m_choiceButtons[size_t(slot)]->setStyle(frames);
    }

    // The boxes' first texts.
    SetBoxText(m_questionBox, u"Тук се изписва текстът на задавания въпрос\n"_s);
    for (int slot = 1; slot <= 6; ++slot)
        SetBoxText(m_choiceBoxes[size_t(slot)],
                     u"Тук се изписва текстът на "_s + ordinal(slot) + u" възможен отговор\n"_s);
    SetBoxText(m_explanationBox, InitialExplanationText());
    SetBoxText(m_directionsBox, StartInstructionsText());

    // The tall scroll bars, drawn as the style draws them but in bands (see BandedScrollBarStyle).
    if (PaintCaches::Enabled()) {
        auto *bands = new BandedScrollBarStyle(QStyleFactory::create(ProgramStyle::Key(style())));
        bands->setParent(this);
        for (QPlainTextEdit *box : textBoxes())
            box->verticalScrollBar()->setStyle(bands);
        m_directionsBox->verticalScrollBar()->setStyle(bands);
        m_picture->VScroll_T()->setStyle(bands);
    }

    // What a screen reader says of each control. A button with a caption is named by it and
    // a control with a tooltip is described by it, as the toolkit does when neither is set;
    // everything else is named here. The time label keeps a fixed name: a label without
    // one announces each new text as a new name, and its text changes every second.
    const auto describe = [](QWidget *control, const QString &name, const QString &description = {}) {
        control->setAccessibleName(name);
        if (!description.isEmpty())
            control->setAccessibleDescription(description);
    };
    describe(m_questionBox, u"Въпрос"_s);
    for (int slot = 1; slot <= 6; ++slot)
        describe(m_choiceBoxes[size_t(slot)], u"Отговор %1"_s.arg(slot));
    describe(m_explanationBox, u"Обяснение"_s, u"Обяснения към въпроса, указания и помощни текстове"_s);
    describe(m_answerFrame, u"Отговори"_s, u"Бутоните за избор на отговор"_s);
    describe(m_nameBox, u"Име"_s);
    describe(m_numberCombo, u"Номер в клас"_s);
    describe(m_classCombo, u"Клас"_s);
    describe(m_counterBox, u"Номер на въпроса"_s);
    describe(m_percentBox, u"Процент"_s);
    describe(m_gradeBox, u"Оценка"_s);
    describe(m_holdBox, u"Указание"_s, u"Какво трябва да се въведе, а по време на теста наказателното задържане"_s);
    describe(m_directionsBox, u"Начални инструкции"_s, u"Текстът на началните инструкции"_s);
    describe(button(Command::Back), u"Предходен въпрос"_s);
    describe(button(Command::Forward), u"Следващ въпрос"_s);
    describe(button(Command::Eliminate), u"Махане на грешен отговор"_s);
    describe(m_timeLabel, u"Време"_s);
    const QString ribbonNames[] = {
        u"Лента на времето: оставащо време"_s, u"Лента на времето: изразходвано време"_s,
        u"Лента на отговорите: без нов верен отговор"_s, u"Лента на отговорите: верни отговори"_s,
        u"Лента на отговорите: оставащи въпроси"_s, u"Долна лента: оставаща част"_s,
        u"Долна лента: записана част"_s};
    for (int i = 0; i < RibbonShapeCount; ++i)
        describe(m_ribbonShapes[size_t(i)], ribbonNames[i], u"Цветна лента без текст, която показва напредъка"_s);
    describe(m_picture, u"Картина"_s, u"Картина към въпроса или към обяснението"_s);
    describe(m_picture->HScroll_T(), u"Хоризонтално превъртане на картината"_s,
             u"Премества картината наляво и надясно"_s);
    describe(m_picture->VScroll_T(), u"Вертикално превъртане на картината"_s,
             u"Премества картината нагоре и надолу"_s);
    describe(m_fontList, u"Списък за цвят и шрифт"_s, u"Цветовете и шрифтовете на прозореца"_s);
    describeChoices();

    // The keyboard walks the window as it stands on screen: the registration (the name box
    // takes the focus first), the question and its answers (one stop: the arrows move between
    // the option buttons), then the rest row by row from the top, each row left to right.
    // The choice boxes are reached by the mouse only: their option buttons carry their text.
    QWidget *tabOrder[] = {m_nameBox,
                           m_numberCombo,
                           m_classCombo,
                           button(Command::Enter),
                           m_questionBox,
                           m_choiceButtons[1],
                           m_choiceButtons[2],
                           m_choiceButtons[3],
                           m_choiceButtons[4],
                           m_choiceButtons[5],
                           m_choiceButtons[6],
                           m_explanationBox,
                           button(Command::Back),
                           button(Command::Forward),
                           m_counterBox,
                           m_percentBox,
                           m_gradeBox,
                           button(Command::Explain),
                           button(Command::Evaluate),
                           button(Command::Eliminate),
                           m_holdBox};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    for (int slot = 1; slot <= 6; ++slot)
        m_choiceBoxes[size_t(slot)]->setFocusPolicy(Qt::ClickFocus);

    new FocusRing(m_surface);

    // Key preview: the window sees every key before the focused control does.
    // (The application-wide filter sees each event once per receiver, so every check below
    // names the receiver it acts on.)
    qApp->installEventFilter(this);

    resize(TwipsToPixels(DesignClientWidth), TwipsToPixels(DesignClientHeight));
}

void MainForm::buildMenus()
{
    auto makeAction = [this](const QString &name, const QString &caption) {
        auto *action = new QAction(caption, this);
        action->setObjectName(name);
        return action;
    };
    QMenuBar *bar = menuBar();
    m_exitAction = makeAction(u"mnuKrajtest"_s, u"&Изход"_s);
    connect(m_exitAction, &QAction::triggered, this, [this] { forward([this] { m_session.confirmExit(); }); });
    bar->addAction(m_exitAction);

    m_appearanceAction = makeAction(u"mnu_cwiat_fint"_s, u"&Цвят/шрифт"_s);
    connect(m_appearanceAction, &QAction::triggered, this, &MainForm::showAppearanceDialog);
    bar->addAction(m_appearanceAction);

    m_helpMenu = new QMenu(u"&Помощ"_s, this);
    m_helpMenu->setObjectName(u"mnu_help"_s);
    QAction *aboutTest = makeAction(u"mnu_help_Za_Test"_s, u"&За теста"_s);
    QAction *textbooks = makeAction(u"mnu_help_Odobr_uchebn"_s, u"&Одобрени учебници"_s);
    QAction *expected = makeAction(u"mnu_help_Ochakw_rez"_s, u"О&чаквани резултати"_s);
    m_materialInfoAction = makeAction(u"mnu_help_dopuln_pomosh"_s, u"&Информация за материала на теста"_s);
    QAction *questionMaterial = makeAction(u"mnu_help_dopuln_wypros"_s, u"&Спомагателен материал за въпроса"_s);
    questionMaterial->setEnabled(false);
    for (QAction *item : {aboutTest, textbooks, expected, m_materialInfoAction, questionMaterial})
        m_helpMenu->addAction(item);
    bar->addMenu(m_helpMenu);
    connect(aboutTest, &QAction::triggered, this, [this] { showHelpText(m_directionsBox->toPlainText()); });
    connect(textbooks, &QAction::triggered, this, [this] {
        QString text;
        for (const QString &row : m_bank.answerList(0))
            text += row + u'\n';
        showHelpText(text);
    });
    connect(expected, &QAction::triggered, this, [this] { showHelpText(m_bank.questionText(0)); });
    connect(m_materialInfoAction, &QAction::triggered, this,
            [this] { forward([this] { m_session.showMaterialInfo(); }); });

    auto *authors = new QMenu(u"&Автори"_s, this);
    authors->setObjectName(u"mnu_awtori"_s);
    m_testAuthorAction = makeAction(u"awtor_T"_s, u"Автор на теста: "_s);
    authors->addAction(m_testAuthorAction);
    authors->addAction(makeAction(u"awtor_P"_s,
                                  u"&Дизайн и програмиране: екипът на проекта \"Динамичен обучаващ тест\""_s));
    bar->addMenu(authors);
}

// ---------------------------------------------------------------------------------------
// Start-up

bool MainForm::Load()
{
    m_testAuthorAction->setText(m_bank.metadataRow(2));
    if (!m_session.openConfiguration())
        return false;
    fillFontList();
    if (!m_session.readConfiguration())
        return false;
    for (QPlainTextEdit *box : textBoxes())
        SetCopyLocked(box, m_session.settings().locksCopying());
    // Choice rows beyond the test's number of choices.
    for (int slot = 6; slot > m_session.run().ChoiceCount; --slot) {
        m_choiceBoxes[size_t(slot)]->hide();
        m_choiceButtons[size_t(slot)]->hide();
    }
    m_session.takeLayoutSnapshot();
    m_layout->setRatios(m_session.layoutRatios());
    m_session.showStartScreen();
    return true;
}

void MainForm::fillFontList()
{
    m_appearance = DefaultAppearanceList();
    // The system's fonts from its 19th on; indices past the last font add nothing.
    const QStringList fonts = m_platform.ScreenFonts();
    for (int i = 0; i + 18 < fonts.size(); ++i)
        m_appearance << fonts[i + 18];
    m_fontList->clear();
    m_fontList->addItems(m_appearance);
}

void MainForm::closeEvent(QCloseEvent *event)
{
    // The window has no close box: a run ends only through "Изход", the last obligatory
    // question or the time limit, so that its results are written. A close request from
    // elsewhere (a key of the window manager) is refused until the program has ended.
    if (m_session.ended())
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------------------------------
// Gestures

template<typename Gesture>
void MainForm::forward(Gesture gesture)
{
    if (m_session.ended())
        return;
    gesture();
    updateAnswerTabStop();
    describeChoices();
}

void MainForm::onCommand(Command command)
{
    switch (command) {
    case Command::Enter: {
        const bool registered = m_session.registered();
        forward([this] {
            m_session.enter({m_classCombo->currentText(), m_numberCombo->currentText(), m_nameBox->text()});
        });
        if (!registered && m_session.registered() && m_warmUp)
            m_warmUp->prepareQuestions(m_session.questionBoxTexts());
        break;
    }
    case Command::Evaluate:
        forward([this] { m_session.evaluate(); });
        break;
    case Command::Explain:
        forward([this] { m_session.explain(); });
        break;
    case Command::Back:
        forward([this] { m_session.goBack(); });
        break;
    case Command::Forward:
        forward([this] { m_session.goForward(); });
        break;
    case Command::Eliminate:
        forward([this] { m_session.eliminate(); });
        break;
    }
}

void MainForm::onTimer1()
{
    if (m_session.ended() || !m_clockTimer->isActive())
        return;
    forward([this] {
        if (const int next = m_session.tick(); next >= 0)
            m_clockTimer->start(next);
    });
}

void MainForm::onTimer2()
{
    if (m_session.ended() || !m_revealTimer->isActive())
        return;
    if (const int next = m_session.revealTick(); next >= 0)
        m_revealTimer->start(next);
}

void MainForm::showAppearanceDialog()
{
    if (m_session.ended())
        return;
    Cwiat dialog(m_appearance, this);
    dialog.exec();
    if (dialog.saved())
        m_appearance = dialog.appearanceList();
    applyAppearance();
}

void MainForm::applyAppearance()
{
    auto row = [this](int k) { return quint32(qint64(LeadingNumber(m_appearance.value(k)))); };
    setBackColour(m_surface, QPalette::Window, row(3));
    setBackColour(m_answerFrame, QPalette::Window, row(3));
    for (QPlainTextEdit *box : textBoxes()) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, FromBgr(row(7)));
        p.setColor(QPalette::Text, FromBgr(row(11)));
        box->setPalette(p);
        QFont font = box->font(); // bold and italic stay as designed
        if (!m_appearance.value(1).isEmpty())
            font.setFamily(m_appearance.value(1));
        box->setFont(font);
        // The layout shows the size chosen scaled to the window, never larger.
        if (const int points = int(row(2)); points > 0)
            m_layout->setFontPoints(box, points);
    }
    for (Command command : {Command::Enter, Command::Evaluate, Command::Explain, Command::Back, Command::Forward})
        setBackColour(button(command), QPalette::Button, row(15));
}

void MainForm::showHelpText(const QString &text)
{
    if (!m_session.ended())
        SetBoxText(m_explanationBox, text);
}

bool MainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (m_session.ended())
        return QMainWindow::eventFilter(watched, event);
    if (watched == m_surface && event->type() == QEvent::Resize) {
        m_session.clientResized(float(PixelsToTwips(m_surface->width())), float(PixelsToTwips(m_surface->height())));
    } else if (event->type() == QEvent::KeyPress) {
        // A key reaches the focused control first, then its parents while they ignore it.
        QWidget *focused = QApplication::focusWidget();
        const bool firstReceiver = focused ? watched == focused : watched == this;
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (firstReceiver && widget && widget->window() == this && key->key() == Qt::Key_Control
            && m_session.settings().locksCopying())
            onCopyKey();
    } else if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == m_surface) {
            // Only a press on the surface itself, not one that a control passed on.
            if (mouse->button() == Qt::RightButton && !m_surface->childAt(mouse->position().toPoint())) {
                m_helpMenu->popup(mouse->globalPosition().toPoint());
                m_platform.EmptyClipboard();
            }
        } else if (m_session.settings().locksCopying()) {
            for (QPlainTextEdit *box : textBoxes())
                if (watched == box->viewport())
                    onTextBoxMouse(box, mouse->button());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

namespace {

// Shrinks the selection of a text control to one character from the selection's start.
void collapseSelection(QWidget *focused)
{
    if (auto *box = qobject_cast<QPlainTextEdit *>(focused)) {
        QTextCursor cursor = box->textCursor();
        const int start = cursor.selectionStart();
        cursor.setPosition(start);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        return;
    }
    QLineEdit *line = qobject_cast<QLineEdit *>(focused);
    if (auto *combo = qobject_cast<QComboBox *>(focused))
        line = combo->lineEdit();
    if (line) {
        const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        line->setSelection(start, 1);
    }
}

} // namespace

void MainForm::onCopyKey()
{
    collapseSelection(QApplication::focusWidget());
    m_platform.EmptyClipboard();
}

void MainForm::onTextBoxMouse(QPlainTextEdit *box, Qt::MouseButton pressed)
{
    if (pressed != Qt::LeftButton && pressed != Qt::RightButton)
        return;
    const QTextCursor cursor = box->textCursor();
    if (cursor.selectionEnd() - cursor.selectionStart() > 1) {
        QWidget *focused = QApplication::focusWidget();
        collapseSelection(focused ? focused : box);
    }
    if (pressed == Qt::RightButton)
        m_platform.EmptyClipboard();
}

} // namespace dlt
