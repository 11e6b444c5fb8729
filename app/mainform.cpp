#include "app/mainform.h"

#include "app/bandedstyle.h"
#include "app/boxtext.h"
#include "app/firstshow.h"
#include "app/glyphwarmup.h"
#include "app/keptframestyle.h"
#include "app/messages.h"
#include "app/permutationtables.h"
#include "app/programstyle.h"
#include "app/platform.h"
#include "assess/results.h"
#include "bank/testbank.h"
#include "bank/textnumber.h"
#include "config/configfile.h"
#include "ui/appearance.h"
#include "ui/cwiat.h"
#include "ui/fontfamily.h"
#include "ui/pictureviewer.h"
#include "ui/proportionallayout.h"
#include "ui/ribbonshape.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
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
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

const auto DesignFont = u"Times New Roman"_s;
const auto FixedDiskNotice = u"Програмата работи коректно, само ако е инсталирана на твърд диск!"_s;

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

QPlainTextEdit *makeTextBox(QWidget *parent, const QString &name, const QFont &font)
{
    auto *box = new QPlainTextEdit(parent);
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
{
    setObjectName(u"MainForm"_s);
    // Twips become pixels at the screen's own resolution.
    if (const QScreen *shown = screen())
        SetScreenResolution(shown->logicalDotsPerInch());
    ProgramStyle::Install();
    buildControls();
    buildMenus();
    new FirstShow(this);
    new GlyphWarmUp(this, bank);
}

MainForm::~MainForm()
{
    CloseRunMarker();
}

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
    Text_otg[0] = makeTextBox(m_surface, u"Text_otg(0)"_s, designFont(12, true));
    for (int slot = 1; slot <= 6; ++slot)
        Text_otg[slot] = makeTextBox(m_surface, u"Text_otg(%1)"_s.arg(slot), designFont(12));
    Text_otg[7] = makeTextBox(m_surface, u"Text_otg(7)"_s, designFont(12, true, true));

    Frame1 = new QFrame(m_surface);
    Frame1->setObjectName(u"Frame1"_s);
    Frame1->setFrameShape(QFrame::NoFrame);
    setBackColour(Frame1, QPalette::Window, 0x808080);
    m_answerGroup = new QButtonGroup(this);
    m_answerGroup->setExclusive(true);
    for (int slot = 1; slot <= 6; ++slot) {
        auto *button = new QRadioButton(Frame1);
        button->setObjectName(u"Otgowor(%1)"_s.arg(slot));
        button->setEnabled(false);
        button->setFont(designFont(8.25));
        button->setToolTip(u"За въвеждане номера на правилния отговор "_s);
        setBackColour(button, QPalette::Window, 0xE0E0E0);
        m_answerGroup->addButton(button, slot);
        connect(button, &QRadioButton::toggled, this, [this, slot](bool checked) {
            if (checked && !m_ignoreSelection)
                onChoiceSelected(slot);
        });
        Otgowor[slot] = button;
    }

    Text_Dru[0] = new QLineEdit(m_surface);
    Text_Dru[0]->setObjectName(u"Text_Dru(0)"_s);
    Text_Dru[0]->setMaxLength(40);
    Text_Dru[0]->setFont(designFont(11.25));
    Text_Dru[0]->setToolTip(u"Необходимо е да въведете името си във формат: Име Презиме Фамилия"_s);
    Text_Dru[1] = makeInfoBox(m_surface, u"Text_Dru(1)"_s, u"№ въпрос"_s,
                              u"Текущ номер въпрос/ достигнат максимален номер въпрос/ общ брой въпроси в теста"_s);
    Text_Dru[2] = makeInfoBox(m_surface, u"Text_Dru(2)"_s, u"%"_s,
                              u"Процент успеваемост - съотношение между броя правилни отговора/ броя зададени или задължителни въпроса"_s);
    Text_Dru[3] = makeInfoBox(m_surface, u"Text_Dru(3)"_s, u"Оценка"_s,
                              u"Текуща оценка - формирането й е в съответствие с получения процент правилни отговора/брой преминати въпроса"_s);
    Text_Dru[4] = makeInfoBox(m_surface, u"Text_Dru(4)"_s,
                              u"/Трябва да се въведат Име, презиме, фамилия;    №;    клас/"_s, QString());
    Text_Dru5 = makeTextBox(m_surface, u"Text_Dru(5)"_s, designFont(12));
    Text_Dru5->hide();

    for (int i = 0; i < 2; ++i) {
        klas[i] = new QComboBox(m_surface);
        klas[i]->setObjectName(u"klas(%1)"_s.arg(i));
        // The font first, so that the edit field is made in it.
        klas[i]->setFont(designFont(12));
        klas[i]->setEditable(true);
        klas[i]->setInsertPolicy(QComboBox::NoInsert);
    }
    for (int number = 1; number <= 30; ++number)
        klas[0]->addItem(number < 10 ? u" "_s + QString::number(number) : QString::number(number));
    for (int grade : {9, 10, 11, 12})
        for (const QString &letter : {u"а"_s, u"б"_s, u"в"_s, u"г"_s, u"д"_s, u"е"_s})
            klas[1]->addItem((grade < 10 ? u" "_s : QString()) + QString::number(grade) + letter);
    for (QComboBox *combo : klas) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    klas[0]->setToolTip(u"Необходимо е да въведете и/или изберете (с плъзгача) и посочите (с курсора) номера си в клас"_s);
    klas[1]->setToolTip(u"Необходимо е да въведете и/или изберете (с плъзгача) и посочите (с курсора) клас"_s);

    cmdTest[0] = makeButton(m_surface, 0, u"Въведи"_s);
    cmdTest[0]->setToolTip(u"Едва след въвеждане на данни за име, № в клас и клас ще стартира задаването на въпроси!"_s);
    cmdTest[1] = makeButton(m_surface, 1, u"Оцени"_s);
    cmdTest[1]->setToolTip(u"Извежда текущата оценка"_s);
    cmdTest[2] = makeButton(m_surface, 2, u"Обясни"_s);
    cmdTest[2]->setToolTip(u"Извежда обяснения към зададения въпрос"_s);
    cmdTest[2]->setCursor(Qt::SizeAllCursor);
    cmdTest[3] = makeButton(m_surface, 3, QString());
    cmdTest[3]->setIcon(QIcon(new ArrowIconEngine(Qt::LeftArrow)));
    cmdTest[3]->setToolTip(u"Позволява връщане към предходен въпрос за корекция/преглед"_s);
    cmdTest[4] = makeButton(m_surface, 4, QString());
    cmdTest[4]->setIcon(QIcon(new ArrowIconEngine(Qt::RightArrow)));
    cmdTest[4]->setToolTip(u"Позволява преминаване към следващ въпрос"_s);
    for (int i : {3, 4})
        cmdTest[i]->setCursor(Qt::SizeHorCursor);
    cmdTest[5] = makeButton(m_surface, 5, u"?"_s);
    cmdTest[5]->setFont(designFont(24, true));
    cmdTest[5]->setToolTip(u"Маха грешен отговор, но намалява оценката"_s);
    cmdTest[5]->hide();
    for (int i = 1; i <= 4; ++i)
        cmdTest[i]->setEnabled(false);
    for (int i = 0; i < 6; ++i)
        connect(cmdTest[i], &QPushButton::clicked, this, [this, i] { onCommand(i); });

    const auto timeTip = u"Показва съотношение между изтекло и общо време отделени за въпроса/теста"_s;
    Label1[0] = new QLabel(u"  "_s, m_surface);
    Label1[0]->setObjectName(u"Label1(0)"_s);
    Label1[0]->setAlignment(Qt::AlignCenter);
    Label1[0]->setToolTip(timeTip);
    Label1[0]->hide();
    Label1[1] = new QLabel(u"Избор на шрифт"_s, m_surface);
    Label1[1]->setObjectName(u"Label1(1)"_s);
    Label1[1]->setToolTip(timeTip);
    Label1[1]->setEnabled(false);
    Label1[1]->hide();

    for (int i = 0; i < 7; ++i) {
        Shape_Lenta[i] = RibbonShape::CreateRibbon(i, m_surface);
        Shape_Lenta[i]->setObjectName(u"Shape_Lenta(%1)"_s.arg(i));
        Shape_Lenta[i]->hide();
    }

    Picture_T = new PictureViewer(m_surface);
    Picture_T->hide();

    List_font1 = new QListWidget(m_surface);
    List_font1->setObjectName(u"List_font(1)"_s);
    List_font1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(1000);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &MainForm::onTimer1);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(u"Timer2"_s);
    Timer2->setInterval(0);
    connect(Timer2, &QTimer::timeout, this, &MainForm::onTimer2);

    // Every control by its slot of the proportional layout, at its design place.
    QWidget *bySlot[71] = {};
    for (int i = 0; i <= 7; ++i)
        bySlot[i] = Text_otg[i];
    for (int i = 0; i <= 5; ++i)
        bySlot[8 + i] = cmdTest[i];
    for (int slot = 1; slot <= 6; ++slot)
        bySlot[13 + slot] = Otgowor[slot];
    bySlot[20] = Label1[0];
    bySlot[21] = Label1[1];
    for (int i = 0; i <= 4; ++i)
        bySlot[22 + i] = Text_Dru[i];
    bySlot[27] = Text_Dru5;
    bySlot[28] = klas[0];
    bySlot[29] = klas[1];
    for (int i = 0; i <= 6; ++i)
        bySlot[30 + i] = Shape_Lenta[i];
    bySlot[37] = Frame1;
    bySlot[40] = Picture_T;
    bySlot[41] = Picture_T->HScroll_T();
    bySlot[42] = Picture_T->VScroll_T();
    const auto &design = DesignSlots();
    for (int slot = 0; slot < 71; ++slot) {
        if (!bySlot[slot] || !design[slot])
            continue;
        QRect place = TwipsToPixels(design[slot]->rect);
        if (slot == 28 || slot == 29)
            place.setHeight(bySlot[slot]->sizeHint().height());
        bySlot[slot]->setGeometry(place);
        m_layout->addControl(bySlot[slot], slot);
    }

    // The text boxes' frames, drawn once for each size and state (see KeptFrameStyle).
    auto *frames = new KeptFrameStyle(QStyleFactory::create(ProgramStyle::Key(style())));
    frames->setParent(this);
    for (QPlainTextEdit *box : Text_otg)
        box->setStyle(frames);
    Text_Dru5->setStyle(frames);

    // The boxes' first texts, once the boxes have their design size: a text is laid out for
    // the width of its box, so a text given earlier is laid out twice.
    SetBoxText(Text_otg[0], u"Тук се изписва текстът на задавания въпрос\n"_s);
    for (int slot = 1; slot <= 6; ++slot)
        SetBoxText(Text_otg[slot], u"Тук се изписва текстът на "_s + ordinal(slot) + u" възможен отговор\n"_s);
    SetBoxText(Text_otg[7], InitialExplanationText());
    SetBoxText(Text_Dru5, StartInstructionsText());

    // The tall scroll bars, drawn as the style draws them but in bands (see BandedScrollBarStyle).
    auto *bands = new BandedScrollBarStyle(QStyleFactory::create(ProgramStyle::Key(style())));
    bands->setParent(this);
    for (QPlainTextEdit *box : Text_otg)
        box->verticalScrollBar()->setStyle(bands);
    Text_Dru5->verticalScrollBar()->setStyle(bands);
    Picture_T->VScroll_T()->setStyle(bands);

    // What a screen reader says of each control. A button with a caption is named by it and
    // a control with a tooltip is described by it, as the toolkit does when neither is set;
    // everything else is named here. The time label keeps a fixed name: a label without
    // one announces each new text as a new name, and its text changes every second.
    const auto describe = [](QWidget *control, const QString &name, const QString &description = {}) {
        control->setAccessibleName(name);
        if (!description.isEmpty())
            control->setAccessibleDescription(description);
    };
    describe(Text_otg[0], u"Въпрос"_s);
    for (int slot = 1; slot <= 6; ++slot)
        describe(Text_otg[slot], u"Отговор %1"_s.arg(slot));
    describe(Text_otg[7], u"Обяснение"_s, u"Обяснения към въпроса, указания и помощни текстове"_s);
    describe(Frame1, u"Отговори"_s, u"Бутоните за избор на отговор"_s);
    describe(Text_Dru[0], u"Име"_s);
    describe(klas[0], u"Номер в клас"_s);
    describe(klas[1], u"Клас"_s);
    describe(Text_Dru[1], u"Номер на въпроса"_s);
    describe(Text_Dru[2], u"Процент"_s);
    describe(Text_Dru[3], u"Оценка"_s);
    describe(Text_Dru[4], u"Указание"_s, u"Какво трябва да се въведе, а по време на теста наказателното задържане"_s);
    describe(Text_Dru5, u"Начални инструкции"_s, u"Текстът на началните инструкции"_s);
    describe(cmdTest[3], u"Предходен въпрос"_s);
    describe(cmdTest[4], u"Следващ въпрос"_s);
    describe(cmdTest[5], u"Махане на грешен отговор"_s);
    describe(Label1[0], u"Време"_s);
    const QString ribbonNames[] = {
        u"Лента на времето: оставащо време"_s, u"Лента на времето: изразходвано време"_s,
        u"Лента на отговорите: без нов верен отговор"_s, u"Лента на отговорите: верни отговори"_s,
        u"Лента на отговорите: оставащи въпроси"_s, u"Долна лента: оставаща част"_s,
        u"Долна лента: записана част"_s};
    for (int i = 0; i < 7; ++i)
        describe(Shape_Lenta[i], ribbonNames[i], u"Цветна лента без текст, която показва напредъка"_s);
    describe(Picture_T, u"Картина"_s, u"Картина към въпроса или към обяснението"_s);
    describe(Picture_T->HScroll_T(), u"Хоризонтално превъртане на картината"_s,
             u"Премества картината наляво и надясно"_s);
    describe(Picture_T->VScroll_T(), u"Вертикално превъртане на картината"_s, u"Премества картината нагоре и надолу"_s);
    describe(List_font1, u"Списък за цвят и шрифт"_s, u"Цветовете и шрифтовете на прозореца"_s);
    DescribeChoices();

    // The keyboard walks the registration (the name box takes the focus first), the question
    // and its answers (one stop: the arrows move between the option buttons), then the
    // buttons with the boxes they fill.
    // The choice boxes are reached by the mouse only: their option buttons carry their text.
    QWidget *tabOrder[] = {Text_Dru[0], klas[0],   klas[1],     cmdTest[0],  Text_otg[0], Otgowor[1],
                           Otgowor[2],  Otgowor[3], Otgowor[4],  Otgowor[5],  Otgowor[6],  cmdTest[4],
                           cmdTest[3],  cmdTest[1], Text_Dru[2], Text_Dru[3], cmdTest[2],  Text_otg[7],
                           cmdTest[5],  Text_Dru[1], Text_Dru[4]};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    for (int slot = 1; slot <= 6; ++slot)
        Text_otg[slot]->setFocusPolicy(Qt::ClickFocus);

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
    mnuKrajtest = makeAction(u"mnuKrajtest"_s, u"Изход"_s);
    connect(mnuKrajtest, &QAction::triggered, this, [this] {
        if (!m_ended)
            ConfirmExit();
    });
    bar->addAction(mnuKrajtest);

    mnu_cwiat_fint = makeAction(u"mnu_cwiat_fint"_s, u"Цвят/шрифт"_s);
    connect(mnu_cwiat_fint, &QAction::triggered, this, &MainForm::ShowAppearanceDialog);
    bar->addAction(mnu_cwiat_fint);

    mnu_help = new QMenu(u"Помощ"_s, this);
    mnu_help->setObjectName(u"mnu_help"_s);
    mnu_help_Za_Test = makeAction(u"mnu_help_Za_Test"_s, u"За теста"_s);
    mnu_help_Odobr_uchebn = makeAction(u"mnu_help_Odobr_uchebn"_s, u"Одобрени учебници"_s);
    mnu_help_Ochakw_rez = makeAction(u"mnu_help_Ochakw_rez"_s, u"Очаквани резултати"_s);
    mnu_help_dopuln_pomosh = makeAction(u"mnu_help_dopuln_pomosh"_s, u"Информация за материала на теста"_s);
    mnu_help_dopuln_wypros = makeAction(u"mnu_help_dopuln_wypros"_s, u"Спомагателен материал за въпроса"_s);
    mnu_help_dopuln_wypros->setEnabled(false);
    for (QAction *item : {mnu_help_Za_Test, mnu_help_Odobr_uchebn, mnu_help_Ochakw_rez,
                          mnu_help_dopuln_pomosh, mnu_help_dopuln_wypros})
        mnu_help->addAction(item);
    bar->addMenu(mnu_help);
    connect(mnu_help_Za_Test, &QAction::triggered, this, [this] { showHelpText(Text_Dru5->toPlainText()); });
    connect(mnu_help_Odobr_uchebn, &QAction::triggered, this, [this] {
        QString text;
        for (const QString &row : m_bank.answerList(0))
            text += row + u'\n';
        showHelpText(text);
    });
    connect(mnu_help_Ochakw_rez, &QAction::triggered, this, [this] { showHelpText(m_bank.questionText(0)); });
    connect(mnu_help_dopuln_pomosh, &QAction::triggered, this, &MainForm::onMaterialInfo);

    mnu_awtori = new QMenu(u"Автори"_s, this);
    mnu_awtori->setObjectName(u"mnu_awtori"_s);
    awtor_T = makeAction(u"awtor_T"_s, u"Автор на теста: "_s);
    awtor_P = makeAction(u"awtor_P"_s,
                         u"Дизайн и програмиране: екипът на проекта \"Динамичен обучаващ тест\""_s);
    mnu_awtori->addAction(awtor_T);
    mnu_awtori->addAction(awtor_P);
    bar->addMenu(mnu_awtori);
}

// ---------------------------------------------------------------------------------------
// Start-up

bool MainForm::Load()
{
    // 1. The drive decides whether anything may be written.
    CheckDriveType();
    // 3. The test's metadata.
    TestCode = m_bank.metadataRow(3).toUpper();
    m_run.QuestionCount = quint8(qBound(0, int(RoundHalfEven(LeadingNumber(m_bank.metadataRow(4)))), MaxQuestions));
    m_run.ChoiceCount = quint8(qBound(0, int(RoundHalfEven(LeadingNumber(m_bank.metadataRow(5)))), MaxChoices));
    awtor_T->setText(m_bank.metadataRow(2));
    setWindowTitle(m_bank.metadataRow(0) + u"Версия "_s + QString::fromLatin1(ProgramVersion));
    // 4. The paths, rooted at the current drive.
    ConfigPath = u"\\TEST\\"_s + TestCode + u".CFG"_s;
    MarkerPath = u"\\TEST\\"_s + TestCode + u".0AS"_s;
    // 5..7. The configuration.
    if (!CheckConfigFile(ConfigPath))
        return false;
    FillFontList();
    if (!ReadConfig(ConfigPath))
        return false;
    // 8.
    SetLimitSeconds();
    // 9, 10. The run marker.
    if (!CheckRunMarker())
        return false;
    CreateRunMarker();
    // 11. Choice rows beyond the test's number of choices.
    for (int i = 6; i > m_run.ChoiceCount; --i) {
        Text_otg[i]->hide();
        Otgowor[i]->hide();
    }
    // 12.
    SnapshotLayout();
    // 13. Key preview is on from construction; the start screen.
    m_run.counters.CurrentQuestion = 0;
    // 14.
    ShowQuestionPicture();
    // 15.
    LoadPermutationTables();
    return true;
}

void MainForm::CheckDriveType()
{
    DriveType = m_platform.DriveType();
    if (DriveType != DriveKind::Fixed)
        m_platform.Notify(FixedDiskNotice);
}

bool MainForm::CheckConfigFile(const QString &path)
{
    const QString local = m_platform.LocalPath(path);
    if (ReportFileStatus(local) == 1 || QFileInfo(local).size() % RecordSize != 0) {
        ShowMessageAndEnd(MessageCode::ConfigMissing);
        return false;
    }
    return true;
}

void MainForm::FillFontList()
{
    AppearanceList = DefaultAppearanceList();
    // The system's fonts from its 19th on; indices past the last font add nothing.
    const QStringList fonts = m_platform.ScreenFonts();
    for (int i = 0; i < fonts.size(); ++i)
        if (i + 18 < fonts.size())
            AppearanceList << fonts[i + 18];
    List_font1->clear();
    List_font1->addItems(AppearanceList);
}

bool MainForm::ReadConfig(const QString &path)
{
    QFile file(m_platform.LocalPath(path));
    ConfigData data;
    if (!file.open(QIODevice::ReadOnly) || dlt::ReadConfig(file, data) != ConfigStatus::Ok) {
        ShowMessageAndEnd(MessageCode::ConfigUnreadable);
        return false;
    }
    file.close();
    m_settings = data.settings;
    for (int k = 1; k <= data.grades.GradeCount; ++k) {
        m_grades.GradeThreshold[k] = data.grades.GradeThreshold[k];
        m_grades.GradeText[k] = data.grades.GradeText[k];
    }
    m_grades.GradeCount = data.grades.GradeCount;
    ApplyCorrections(m_settings, DriveType);
    if (m_settings[17] < 1)
        mnu_cwiat_fint->setEnabled(false);
    if (m_settings[37] > 0)
        return RepeatGuard();
    return true;
}

bool MainForm::RepeatGuard()
{
    BuildResultsFileName();
    const qint32 interval = MinimumInterval(m_settings[39]);
    if (interval == 0)
        return true;
    const QFileInfo results(m_platform.LocalPath(ResultsFileName));
    if (results.isFile() && RepeatTooEarly(results.lastModified(), m_platform.Now(), m_settings[39])) {
        ShowMessageAndEnd(MessageCode::RepeatTooEarly);
        return false;
    }
    return true;
}

void MainForm::SetLimitSeconds()
{
    // Minutes beyond 546 would not fit the 16-bit seconds: they are held at 546.
    auto seconds = [](qint16 minutes) { return qint16(qMin<int>(minutes, 546) * 60); };
    m_run.LimitSeconds = 1;
    if (m_settings[34] > 0)
        m_run.LimitSeconds = seconds(m_settings[34]);
    if (m_settings[35] > 0)
        m_run.LimitSeconds = seconds(m_settings[35]);
}

bool MainForm::CheckRunMarker()
{
    const QFileInfo marker(m_platform.LocalPath(MarkerPath));
    if (!marker.isFile())
        return true;
    if (marker.size() == 0) {
        ShowMessageAndEnd(MessageCode::RunMarkerBusy);
        return false;
    }
    if (DriveType == DriveKind::Fixed)
        QFile::remove(marker.filePath());
    return true;
}

void MainForm::CreateRunMarker()
{
    if (DriveType != DriveKind::Fixed)
        return;
    // A marker that cannot be created after a few tries is done without: the run goes on.
    m_marker.setFileName(m_platform.LocalPath(MarkerPath));
    // So is one whose place holds something other than a file (a folder, a link, a named
    // pipe, which would hold the program until something reads it): it is left as it is.
    const QFileInfo place(m_marker.fileName());
    if (place.isSymLink() || (place.exists() && !place.isFile()))
        return;
    for (int attempt = 0; attempt < 3 && !m_marker.isOpen(); ++attempt)
        m_marker.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void MainForm::CloseRunMarker()
{
    // The marker's one line, a single blank, reaches the disk only when it is closed.
    if (!m_marker.isOpen())
        return;
    m_marker.write(" \r\n");
    m_marker.close();
}

void MainForm::SnapshotLayout()
{
    m_ratios = dlt::SnapshotLayout(DesignClientWidth, DesignClientHeight, m_run.ChoiceCount);
    m_ribbons = SnapshotRibbons(m_ratios, DesignClientWidth, DesignClientHeight, m_run.QuestionCount,
                                m_run.LimitSeconds);
    m_layoutSnapshotTaken = true;
    m_layout->setRatios(m_ratios);
}

void MainForm::closeEvent(QCloseEvent *event)
{
    // The window has no close box: a run ends only through "Изход", the last obligatory
    // question or the time limit, so that its results are written. A close request from
    // elsewhere (a key of the window manager) is refused until the program has ended.
    if (m_ended)
        event->accept();
    else
        event->ignore();
}

void MainForm::LoadPermutationTables()
{
    PermutationTables();
    Timer2->stop();
    cmdTest[4]->setEnabled(true);
}

// ---------------------------------------------------------------------------------------
// Messages and the end of the program

QString MainForm::Greska_Otgowor1(quint8 code)
{
    // The run's clock goes on while a message is open (see onTimer1).
    ++m_messagesOpen;
    const bool yes = m_platform.Ask(CatalogueMessage(code, ConfigPath, ResultsFileName));
    --m_messagesOpen;
    return yes ? u"Yes"_s : u"No"_s;
}

void MainForm::ShowMessageAndEnd(quint8 code)
{
    Greska_Otgowor1(code);
    EndProgram();
}

void MainForm::EndProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    Timer1->stop();
    Timer2->stop();
    CloseRunMarker();
    m_platform.EndProgram();
}

void MainForm::ConfirmExit()
{
    if (Greska_Otgowor1(MessageCode::ConfirmExit) != u"Yes")
        return;
    if (DriveType == DriveKind::Fixed) {
        // Only a marker this run made is deleted; whatever else stands in its place stays.
        const bool made = m_marker.isOpen();
        CloseRunMarker();
        if (made)
            QFile::remove(m_platform.LocalPath(MarkerPath));
    }
    FinishRun();
}

// ---------------------------------------------------------------------------------------
// Commands, menus, keys and mouse

void MainForm::onCommand(int index)
{
    if (m_ended)
        return;
    switch (index) {
    case 0:
        if (m_run.counters.CurrentQuestion == 0)
            StartRun();
        else
            SetBoxText(Text_otg[7], m_bank.explanation(0));
        break;
    case 1:
        if (m_run.ChosenAnswer[m_run.counters.CurrentQuestion] > 0 && m_run.counters.MaxPosition > 1)
            EvaluateScore();
        break;
    case 2:
        ExplainQuestion();
        break;
    case 3:
        GoPrevious();
        break;
    case 4:
        GoNext();
        break;
    case 5:
        EliminateWrongChoice();
        break;
    }
}

void MainForm::ShowAppearanceDialog()
{
    if (m_ended)
        return;
    Cwiat dialog(AppearanceList, this);
    dialog.exec();
    if (dialog.saved())
        AppearanceList = dialog.appearanceList();
    ApplyAppearance();
}

void MainForm::ApplyAppearance()
{
    auto row = [this](int k) { return quint32(qint64(LeadingNumber(AppearanceList.value(k)))); };
    setBackColour(m_surface, QPalette::Window, row(3));
    setBackColour(Frame1, QPalette::Window, row(3));
    for (QPlainTextEdit *box : Text_otg) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, FromBgr(row(7)));
        p.setColor(QPalette::Text, FromBgr(row(11)));
        box->setPalette(p);
        QFont font = box->font(); // bold and italic stay as designed
        if (!AppearanceList.value(1).isEmpty())
            font.setFamily(AppearanceList.value(1));
        box->setFont(font);
        // The layout shows the size chosen scaled to the window, never larger.
        if (const int points = int(row(2)); points > 0)
            m_layout->setFontPoints(box, points);
    }
    for (int i = 0; i <= 4; ++i)
        setBackColour(cmdTest[i], QPalette::Button, row(15));
}

void MainForm::showHelpText(const QString &text)
{
    if (!m_ended)
        SetBoxText(Text_otg[7], text);
}

void MainForm::onMaterialInfo()
{
    if (m_ended)
        return;
    if (m_settings[12] <= 0 && m_run.counters.CurrentQuestion > 0) {
        mnu_help_dopuln_pomosh->setEnabled(false);
        return;
    }
    SetBoxText(Text_otg[7], m_bank.explanation(0));
}

bool MainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (m_ended)
        return QMainWindow::eventFilter(watched, event);
    if (watched == m_surface && event->type() == QEvent::Resize) {
        // The ribbons draw in the coordinates the controls have once the window has its
        // final size, which it reaches only after the snapshot (it opens maximised).
        if (m_layoutSnapshotTaken && !m_registered)
            m_ribbons = SnapshotRibbons(m_ratios, float(PixelsToTwips(m_surface->width())),
                                        float(PixelsToTwips(m_surface->height())), m_run.QuestionCount,
                                        m_run.LimitSeconds);
    } else if (event->type() == QEvent::KeyPress) {
        // A key reaches the focused control first, then its parents while they ignore it.
        QWidget *focused = QApplication::focusWidget();
        const bool firstReceiver = focused ? watched == focused : watched == this;
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (firstReceiver && widget && widget->window() == this && key->key() == Qt::Key_Control
            && m_settings[13] <= 0)
            onTextCopyKey(watched);
    } else if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == m_surface) {
            // Only a press on the surface itself, not one that a control passed on.
            if (mouse->button() == Qt::RightButton && !m_surface->childAt(mouse->position().toPoint())) {
                mnu_help->popup(mouse->globalPosition().toPoint());
                m_platform.EmptyClipboard();
            }
        } else {
            for (QPlainTextEdit *box : Text_otg)
                if (watched == box->viewport() && m_settings[13] <= 0)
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

void MainForm::onTextCopyKey(QObject *)
{
    collapseSelection(QApplication::focusWidget());
    m_platform.EmptyClipboard();
}

void MainForm::onTextBoxMouse(QPlainTextEdit *box, Qt::MouseButton button)
{
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    const QTextCursor cursor = box->textCursor();
    if (cursor.selectionEnd() - cursor.selectionStart() > 1) {
        QWidget *focused = QApplication::focusWidget();
        collapseSelection(focused ? focused : box);
    }
    if (button == Qt::RightButton)
        m_platform.EmptyClipboard();
}

} // namespace dlt
