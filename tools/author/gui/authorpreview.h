// A question of the test as the student sees it: the program's own window and session, on a
// platform that writes nothing.
//
// The choice: the preview's platform says its drive is not a fixed disk. The program's own
// rule then holds for the whole preview: off a fixed disk it writes no results, no run marker
// and removes nothing, and the suite that tests the program tests that rule. No second switch
// through the session is needed, which could drift from it. The one file the session must
// read, the configuration, is made in a throw-away folder before the window starts and taken
// away with it; the preview itself adds nothing to it.
#pragma once

#include "app/qtplatform.h"
#include "bank/testbank.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTemporaryDir>

#include <memory>

namespace dlt {

class MainForm;
struct AuthorBank;

class PreviewPlatform : public QtPlatform
{
public:
    explicit PreviewPlatform(const QString &root) : m_root(root) {}

    QString DriveRoot() const override { return m_root; }
    // Not a fixed disk: the program writes nothing (see above).
    quint8 DriveType() const override { return DriveKind::Removable; }
    // The notice that the program works only from a fixed disk belongs to the lab, not to
    // the preview; later notices are shown.
    void Notify(const QString &text) override;
    void EndProgram() override;

    bool starting = true;
    std::function<void()> onEnd;

private:
    QString m_root;
};

class AuthorPreview : public QObject
{
    Q_OBJECT

public:
    // The platform is the preview's; a test gives its own, which answers message boxes.
    using PlatformMaker = std::function<std::unique_ptr<PreviewPlatform>(const QString &root)>;

    // Shows question `question` (1..) of the bank in a window of the given size, registered
    // as a student called "Преглед". Nothing when the bank cannot be shown (say so in *error).
    static AuthorPreview *open(const AuthorBank &bank, int question, QSize screen, const PlatformMaker &maker,
                               QString *error, QObject *parent = nullptr);
    ~AuthorPreview() override;

    MainForm *form() const { return m_form.get(); }
    QString folder() const { return m_folder.path(); }

signals:
    void closed();

private:
    AuthorPreview() = default;

    QTemporaryDir m_folder;
    std::unique_ptr<TestBank> m_bank;
    std::unique_ptr<PreviewPlatform> m_platform;
    std::unique_ptr<MainForm> m_form;
};

} // namespace dlt
