// The message catalogue: every dialog of the program but the fixed-disk notice.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace dlt {

inline constexpr auto MessageTitle = "Динамичен обучаващ тест";

struct Message
{
    enum class Buttons { Ok, YesNo };
    enum class Icon { None, Critical };

    quint8 code = 0;
    QString text; // lines joined by "\n", no line break at the end
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 1; // 1 the first button, 2 the second
    int style = 0;         // the classic message-box flags the box is built from
};

// Codes of the catalogue that the program shows.
namespace MessageCode {
inline constexpr quint8 ConfigMissing = 1;
inline constexpr quint8 ConfirmExit = 2;
inline constexpr quint8 RegistrationIncomplete = 4;
inline constexpr quint8 NextQuestion = 8;
inline constexpr quint8 RunMarkerBusy = 10;
inline constexpr quint8 ConfigUnreadable = 11;
inline constexpr quint8 LeaveUnanswered = 18;
inline constexpr quint8 RepeatTooEarly = 20;
inline constexpr quint8 EliminateChoice = 22;
inline constexpr quint8 ResultsUnwritable = 24;
} // namespace MessageCode

// Builds message `code`; configPath and resultsPath are the only state the texts name.
Message CatalogueMessage(quint8 code, const QString &configPath = {},
                         const QString &resultsPath = {});

} // namespace dlt
