/*
 * Turns a message code into a finished dialog description: the text, the buttons, the icon and the
 * default button. A switch picks the text lines and a sum of style flags for the code, and one
 * helper joins the lines and splits the flags into the separate fields. Nothing is shown or stored
 * here, so the result depends on the code and the two paths alone.
 */
#include "config/messages.h"

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

// The classic message-box flags: buttons + icon + default button.
constexpr int OkOnly = 0;
constexpr int YesNo = 4;
constexpr int CriticalIcon = 16;
constexpr int SecondDefault = 256;

// The flags stay in style unchanged beside the fields split from them. Example: YesNo |
// SecondDefault is 260; 260 & 7 is 4, so two buttons; 260 & 16 is 0, so no icon; 260 & 256 is set,
// so the second button is the default.
Message make(quint8 code, const QStringList &lines, int style)
{
    Message m;
    m.code = code;
    m.text = lines.join(u'\n');
    m.style = style;
    // The button kind is a number in the low three bits, not a flag of its own, so it is masked
    // out and compared whole; the icon and the default button are tested as single bits.
    m.buttons = (style & 7) == YesNo ? Message::Buttons::YesNo : Message::Buttons::Ok;
    m.icon = (style & CriticalIcon) ? Message::Icon::Critical : Message::Icon::None;
    m.defaultButton = (style & SecondDefault) ? 2 : 1;
    return m;
}

} // namespace

Message CatalogueMessage(quint8 code, const QString &configPath, const QString &resultsPath)
{
    switch (code) {
    case MessageCode::ConfigMissing:
        return make(code,
                    {u"1"_s, u"Липсва конфигурационният файл  "_s + configPath,
                     u"Моля, копирайте изпълнимия и конфигурационния файл"_s,
                     u"в основната директория C:\\TEST "_s},
                    CriticalIcon | OkOnly | SecondDefault);
    case MessageCode::ConfirmExit:
        return make(code, {u"Желаете ли изход от теста?"_s}, YesNo | SecondDefault);
    case MessageCode::RegistrationIncomplete:
        return make(code, {u"Липсват пълни данни за име, клас и номер!"_s}, OkOnly | SecondDefault);
    case MessageCode::NextQuestion:
        return make(code, {u"Да премина ли към следващия въпрос?"_s}, YesNo | SecondDefault);
    // An empty list joins to an empty text, so this message carries only its code, icon and
    // button.
    case MessageCode::RunMarkerBusy:
        return make(code, {}, CriticalIcon | OkOnly);
    case MessageCode::ConfigUnreadable:
        return make(code,
                    {u"11"_s, u"Конфигурационният файл  "_s + configPath + u" не може да бъде прочетен."_s,
                     u"Моля, затворете програмата, която го използва,"_s,
                     u"и стартирайте теста отново "_s},
                    CriticalIcon | OkOnly);
    case MessageCode::LeaveUnanswered:
        return make(code,
                    {u"В този режим на теста нямате възможност да се върнете към текущия въпрос!"_s,
                     u"Действително ли ще оставите този въпрос без отговор?"_s},
                    YesNo | SecondDefault);
    case MessageCode::RepeatTooEarly:
        return make(code,
                    {u"Прекалено честото повтаряне на един и същ материал"_s,
                     u"не довежда до разбиране на материята, а до наизустяване му!"_s},
                    CriticalIcon | OkOnly);
    case MessageCode::EliminateChoice:
        return make(code,
                    {u"Чрез този бутон ще изключите един от неверните отговори,"_s,
                     u"но ще получите по-малък брой точки за този въпрос!"_s,
                     u"    Желаете ли подобна помощ?"_s},
                    YesNo | SecondDefault);
    // Without SecondDefault the first button is the default, so the preset answer is the new
    // attempt to write and not the loss of the results.
    case MessageCode::ResultsUnwritable:
        return make(code,
                    {u"24"_s, u"Резултатите не могат да бъдат записани във файла  "_s + resultsPath,
                     u"Ако файлът е отворен в друга програма (например електронна таблица),"_s,
                     u"затворете я и натиснете \"Да\" за нов опит за запис."_s,
                     u"При \"Не\" резултатите от този опит няма да бъдат записани!"_s},
                    CriticalIcon | YesNo);
    // A code without a case still gives a valid message: the code itself, an empty text and one
    // button.
    default:
        return make(code, {}, OkOnly);
    }
}

} // namespace dlt
