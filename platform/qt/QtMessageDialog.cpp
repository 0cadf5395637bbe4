// The message dialog of Qt applications: a modal QMessageBox, or standard error where
// no one could answer a box.
#include "platform/qt/QtMessageDialog.h"

#include "platform/object/Dialogs.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <array>
#include <cstdio>
#include <utility>

namespace KestroQt {
namespace {

QMessageBox::Icon IconOf(Kestro::TMsgDlgType type) {
    switch (type) {
        case Kestro::mtWarning: return QMessageBox::Warning;
        case Kestro::mtError: return QMessageBox::Critical;
        case Kestro::mtInformation: return QMessageBox::Information;
        case Kestro::mtConfirmation: return QMessageBox::Question;
        case Kestro::mtCustom: return QMessageBox::NoIcon;
    }
    // Covers a value with no case above; without a default label, a compiler can still warn of a
    // missing enumerator.
    return QMessageBox::NoIcon;
}

QString TitleOf(Kestro::TMsgDlgType type) {
    switch (type) {
        case Kestro::mtWarning: return QStringLiteral("Warning");
        case Kestro::mtError: return QStringLiteral("Error");
        case Kestro::mtInformation: return QStringLiteral("Information");
        case Kestro::mtConfirmation: return QStringLiteral("Confirm");
        case Kestro::mtCustom: break;
    }
    return QApplication::applicationDisplayName();
}

// Each dialog button, its Qt button and the modal result it gives.
struct TButtonMapping {
    Kestro::TMsgDlgBtn Button;
    QMessageBox::StandardButton Standard;
    // Differs in each row, so mbAll (12) and mbYesToAll (14) stay apart although they share a Qt
    // button.
    int ModalResult;
};
// Row order counts: the lookups below return the first row that fits.
constexpr std::array<TButtonMapping, 12> Buttons = {{
    {Kestro::mbYes, QMessageBox::Yes, 6},
    {Kestro::mbNo, QMessageBox::No, 7},
    {Kestro::mbOK, QMessageBox::Ok, 1},
    {Kestro::mbCancel, QMessageBox::Cancel, 2},
    {Kestro::mbAbort, QMessageBox::Abort, 3},
    {Kestro::mbRetry, QMessageBox::Retry, 4},
    {Kestro::mbIgnore, QMessageBox::Ignore, 5},
    {Kestro::mbAll, QMessageBox::YesToAll, 12},
    {Kestro::mbNoToAll, QMessageBox::NoToAll, 13},
    {Kestro::mbYesToAll, QMessageBox::YesToAll, 14},
    {Kestro::mbHelp, QMessageBox::Help, 9},
    {Kestro::mbClose, QMessageBox::Close, 8},
}};

int ShowMessageBox(const Kestro::TMessageDialogRequest& request) {
    QMessageBox box(IconOf(request.DlgType), TitleOf(request.DlgType), ToQString(request.Msg), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QMessageBox::StandardButtons standard;
    for (const auto& mapping : Buttons)
        if (request.Buttons.Contains(mapping.Button)) standard |= mapping.Standard;
    // Without any button the box gets OK. As the request does not contain mbOK, the lookup after
    // exec finds no row and the last return gives mrOk.
    if (standard == QMessageBox::NoButton) standard = QMessageBox::Ok;
    box.setTextFormat(Qt::PlainText);  // a message may quote a page or file name: never markup
    if (!request.Detail.empty()) box.setDetailedText(ToQString(request.Detail));
    box.setStandardButtons(standard);
    // One negative coordinate drops both: X 100 with Y -1 leaves the placing to Qt.
    if (request.X >= 0 && request.Y >= 0) box.move(request.X, request.Y);
    // Runs a nested event loop until the box closes, so other handlers of the application can run
    // before this returns.
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    // The Qt button alone is not enough: for YesToAll, a request with only mbYesToAll must pass
    // over the mbAll row to give 14 instead of 12.
    for (const auto& mapping : Buttons)
        if (mapping.Standard == pressed && request.Buttons.Contains(mapping.Button)) return mapping.ModalResult;
    return pressed == QMessageBox::Ok ? Kestro::mrOk : Kestro::mrNone;
}

// The dialog written out, answered at once with its OK button (or its first one).
int WriteToStandardError(const Kestro::TMessageDialogRequest& request) {
    // TitleOf gives the application's name for mtCustom, which would not tell a reader what kind
    // of line this is.
    const QString kind = request.DlgType == Kestro::mtCustom ? QStringLiteral("message") : TitleOf(request.DlgType).toLower();
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(kind), qUtf8Printable(ToQString(request.Msg)));
    if (!request.Detail.empty()) std::fprintf(stderr, "  %s\n", qUtf8Printable(ToQString(request.Detail)));
    std::fflush(stderr);
    // Tested before the table, where Yes stands ahead of OK: a request with both would otherwise
    // give 6.
    if (request.Buttons.Contains(Kestro::mbOK) || request.Buttons.Empty()) return Kestro::mrOk;
    // First means first in the table, not in the request: No with Cancel gives 7.
    for (const auto& mapping : Buttons)
        if (request.Buttons.Contains(mapping.Button)) return mapping.ModalResult;
    return Kestro::mrOk;
}

}  // namespace

bool CanShowModalDialogs() {
    // A QMessageBox is a widget and needs a QApplication; a plain QCoreApplication or
    // QGuiApplication fails the cast, and so does the null instance before one is created.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    const QString platform = QGuiApplication::platformName();
    // Checked by name, because the offscreen platform reports a screen too and would pass the test
    // below.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    return QGuiApplication::primaryScreen() != nullptr;
}

void InstallQtMessageDialogHandler(TQtDialogPresentation presentation) {
    switch (presentation) {
        case TQtDialogPresentation::MessageBox: Kestro::SetMessageDialogHandler(ShowMessageBox); return;
        case TQtDialogPresentation::StandardError: Kestro::SetMessageDialogHandler(WriteToStandardError); return;
        case TQtDialogPresentation::Automatic: break;
    }
    // Decided at each dialog: a screen may come or go.
    Kestro::SetMessageDialogHandler([](const Kestro::TMessageDialogRequest& request) {
        // The lambda captures nothing, so the installed handler depends on no object that could be
        // destroyed before it is called.
        return CanShowModalDialogs() ? ShowMessageBox(request) : WriteToStandardError(request);
    });
}

}  // namespace KestroQt
