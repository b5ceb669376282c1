/*
 * Edits the stored proxy settings and can try them out before they are kept. The constructor
 * builds the controls, sets up the buttons and copies the options into the fields. Testing and
 * confirming both go through ReadProxyParams, which checks the fields and fills FProxyParams: the
 * test button sends a request with those values and leaves the options alone, while OK, caught in
 * done, passes them on to Apply. The index of the type list doubles as the numeric proxy type,
 * with 0 for a direct connection.
 */
#include "ui/controls/FormProxy.h"
#include "base/core/NestingLimits.h"

#include "base/web/THttpRequestSetting.h"
#include "base/web/UURLHelper.h"
#include "ui/controls/QxNumbers.h"
#include "ui/controls/TQxLine.h"
#include "ui/controls/UDialogStyle.h"
#include "ui/controls/UTestProxy.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <rapidjson/document.h>

namespace {

constexpr int kMaxPort = 65535;

// The label is created on the client area, but adding it to the row's layout moves it into the row
// widget; the same happens to the edits.
QLabel* MakeLabel(QWidget* parent, QHBoxLayout* row, int leftMargin = 6)
{
    auto* label = new QLabel(parent);
    label->setFixedWidth(80);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addSpacing(leftMargin);
    row->addWidget(label);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, QHBoxLayout* row, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedSize(width, 26);
    row->addSpacing(6);
    row->addWidget(edit);
    return edit;
}

// The row reaches to the right edge of the 620-pixel dialog: x = 24 gives a width of 596. Of its
// 34 pixels of height the margins leave 30, just enough for the test button.
QHBoxLayout* MakeRow(QWidget* client, int x, int y)
{
    auto* rowWidget = new QWidget(client);
    rowWidget->setGeometry(x, y, 620 - x, 34);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    return row;
}

// A test passes when the reply is a JSON object whose "code" is 0.
bool IsSuccessReply(const QString& reply)
{
    if (reply.isEmpty())
        return false;
    rapidjson::Document document;
    const QByteArray bytes = reply.toUtf8();
    // The nesting is measured before parsing because the parser recurses once per level, and a
    // deeply nested reply could exhaust the stack.
    if (JsonTooDeepAt(bytes.constData(), size_t(bytes.size())) >= 0)
        return false;
    document.Parse(bytes.constData(), size_t(bytes.size()));
    if (document.HasParseError() || !document.IsObject())
        return false;
    // The first member named "code" in any letter case decides. {"Code": 0} passes; {"code": "0"}
    // and {"code": 0.0} fail, since neither value is an integer.
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it)
        if (QString::fromUtf8(it->name.GetString()).compare(QLatin1String("code"), Qt::CaseInsensitive) == 0)
            return it->value.IsInt() && it->value.GetInt() == 0;
    return false;
}

} // namespace

TFrmNetworkProxy::TFrmNetworkProxy(QWidget* parent) : TFrm_Dialog(parent)
{
    // The controls must exist first: FillFromOptions and LoadLanguageTexts use their pointers
    // without a check.
    CreateControls();
    resize(620, 200);
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel}, {TDialogShortKeyType::StEscape}, false);
    FillFromOptions();
}

TFrmNetworkProxy::~TFrmNetworkProxy() = default;

int TFrmNetworkProxy::ShowProxyDialog()
{
    TFrmNetworkProxy dialog;
    return dialog.exec();
}

void TFrmNetworkProxy::CreateControls()
{
    QWidget* client = ClientArea();
    QHBoxLayout* first = MakeRow(client, 24, 20);
    Txt_ProxyType = MakeLabel(client, first, 0);
    Cmb_ProxyType = new QComboBox(client);
    Cmb_ProxyType->setObjectName(QStringLiteral("Cmb_ProxyType"));
    Cmb_ProxyType->setFixedSize(120, 26);
    // Three empty entries hold the places for LoadLanguageTexts, which sets the texts by index;
    // setItemText does nothing for an index that does not exist.
    Cmb_ProxyType->addItems({QString(), QString(), QString()});
    first->addSpacing(6);
    first->addWidget(Cmb_ProxyType);
    Txt_IpAddress = MakeLabel(client, first);
    Edt_IpAddress = MakeEdit(client, first, 100);
    Edt_IpAddress->setObjectName(QStringLiteral("Edt_IpAddress"));
    Txt_Port = MakeLabel(client, first, 10);
    NbEdt_Prot = new TNumberEdit(client);
    NbEdt_Prot->setObjectName(QStringLiteral("NbEdt_Prot"));
    NbEdt_Prot->setFixedSize(80, 26);
    // This limit is wider than the valid ports. ReadProxyParams enforces the real range, so 70000
    // is refused there with a message.
    NbEdt_Prot->SetMaxValue(100000);
    // The integer filter of a plain number edit also admits a minus sign; this one leaves digits
    // only.
    NbEdt_Prot->SetAllowedChars(QStringLiteral("0123456789"));
    first->addSpacing(6);
    first->addWidget(NbEdt_Prot);
    first->addStretch(1);

    QHBoxLayout* second = MakeRow(client, 24, 73);
    Txt_UserName = MakeLabel(client, second, 0);
    Edt_UserName = MakeEdit(client, second, 120);
    Edt_UserName->setObjectName(QStringLiteral("Edt_UserName"));
    Txt_Password = MakeLabel(client, second);
    Edt_Password = MakeEdit(client, second, 100);
    Edt_Password->setObjectName(QStringLiteral("Edt_Password"));
    Edt_Password->setEchoMode(QLineEdit::Password);
    Btn_Test = new QPushButton(client);
    Btn_Test->setObjectName(QStringLiteral("Btn_Test"));
    Btn_Test->setAutoDefault(false);
    Btn_Test->setFixedSize(110, 30);
    DialogStyle::SetStyleName(Btn_Test, QStringLiteral("buttongreenstyle"));
    second->addSpacing(65);
    second->addWidget(Btn_Test);
    second->addStretch(1);

    auto* line = new TQxLine(client);
    line->setObjectName(QStringLiteral("Line1"));
    line->setGeometry(20, 125, 620 - 40, 1);
    line->SetLineType(TLineType::Top);
    line->SetStrokeColor(0xFFCBCBCB);

    // Connected only now, because filling the empty list already changes its current index, and
    // the handler would then reach fields that had not been created.
    connect(Cmb_ProxyType, &QComboBox::currentIndexChanged, this, [this] { Cmb_ProxyTypeChange(); });
    connect(Btn_Test, &QPushButton::clicked, this, [this] { Btn_TestClick(); });
}

void TFrmNetworkProxy::LoadLanguageTexts()
{
    setWindowTitle(MessageText(TVellMessageID::msgProxyCaption));
    Txt_ProxyType->setText(MessageText(TVellMessageID::msgProxyType));
    Txt_IpAddress->setText(MessageText(TVellMessageID::msgProxyAddress));
    Txt_Port->setText(MessageText(TVellMessageID::msgProxyProt));
    Txt_UserName->setText(MessageText(TVellMessageID::msgUsername));
    Txt_Password->setText(MessageText(TVellMessageID::msgPassword));
    Btn_Test->setText(MessageText(TVellMessageID::msgProxyConnectTest));
    // Texts are replaced in place, so the chosen proxy type survives a change of language.
    Cmb_ProxyType->setItemText(0, MessageText(TVellMessageID::msgProxyNotUseProxy));
    Cmb_ProxyType->setItemText(1, MessageText(TVellMessageID::msgProxyUseHttpProxy));
    Cmb_ProxyType->setItemText(2, MessageText(TVellMessageID::msgProxyUseSocksProxy));
}

void TFrmNetworkProxy::FillFromOptions()
{
    const TProxyData* proxy = AppOption()->Proxy();
    // A stored type outside the list is pulled to its nearest end: 7 becomes 2, and -1 becomes 0.
    Cmb_ProxyType->setCurrentIndex(std::clamp(int(proxy->ProxyType), 0, 2));
    Edt_IpAddress->setText(proxy->ProxyIpAdress);
    NbEdt_Prot->SetText(QString::number(proxy->ProxyPort));
    Edt_UserName->setText(proxy->ProxyUsername);
    Edt_Password->setText(proxy->ProxyPassword);
    // Called directly because setCurrentIndex signals only a change: with type 0 stored the index
    // stays 0, and the fields would remain enabled.
    Cmb_ProxyTypeChange();
}

void TFrmNetworkProxy::Cmb_ProxyTypeChange()
{
    SetEditsEnabled(true, Cmb_ProxyType->currentIndex() > 0);
}

// The test button belongs to the fields, so it is off for a direct connection, while the type list
// stays usable except during a test.
void TFrmNetworkProxy::SetEditsEnabled(bool combo, bool fields)
{
    Cmb_ProxyType->setEnabled(combo);
    for (QWidget* field : {static_cast<QWidget*>(Edt_IpAddress), static_cast<QWidget*>(NbEdt_Prot),
                           static_cast<QWidget*>(Edt_UserName), static_cast<QWidget*>(Edt_Password),
                           static_cast<QWidget*>(Btn_Test)})
        field->setEnabled(fields);
}

// Works on a local copy and assigns FProxyParams only at the end, so a refused port leaves the
// previous values untouched.
bool TFrmNetworkProxy::ReadProxyParams()
{
    TProxyParams params;
    // The index is -1 when nothing is selected, which counts as no proxy.
    params.ProxyType = static_cast<TProxyType>(std::max(0, Cmb_ProxyType->currentIndex()));
    params.IpAddress = Edt_IpAddress->text().trimmed();
    params.UserName = Edt_UserName->text().trimmed();
    params.Password = Edt_Password->text().trimmed();
    bool isNumber = false;
    params.Port = NbEdt_Prot->text().trimmed().toInt(&isNumber);
    const bool portValid = isNumber && params.Port >= 1 && params.Port <= kMaxPort;
    // Without a proxy the port does not matter, and an empty or odd one must not keep the dialog
    // from closing.
    if (params.ProxyType != TProxyType::PtNone && !portValid) {
        TAlert::Ok(QStringLiteral("%1: 1 - %2").arg(MessageText(TVellMessageID::msgProxyProt)).arg(kMaxPort));
        NbEdt_Prot->setFocus();
        return false;
    }
    if (!isNumber)
        params.Port = 0;
    FProxyParams = params;
    return true;
}

// Needs a successful ReadProxyParams just before it. The options and the request layer have
// separate enums for the type, converted by number, so their values must stay in step.
void TFrmNetworkProxy::Apply()
{
    TProxyData* proxy = AppOption()->Proxy();
    proxy->ProxyType = static_cast<UPlotvaneOptionsTypes::TProxyType>(int(FProxyParams.ProxyType));
    proxy->ProxyIpAdress = FProxyParams.IpAddress;
    proxy->ProxyPort = FProxyParams.Port;
    proxy->ProxyUsername = FProxyParams.UserName;
    proxy->ProxyPassword = FProxyParams.Password;
    AppOption()->Save();
    HttpRequestSetting().SetProxyParams(&FProxyParams);
}

// Returning without the base call keeps the dialog open, so a bad port can be corrected. Any
// result other than OK closes it and stores nothing.
void TFrmNetworkProxy::done(int result)
{
    if (result == mrOk) {
        if (!ReadProxyParams())
            return;
        Apply();
    }
    TFrm_Dialog::done(result);
}

void TFrmNetworkProxy::Btn_TestClick()
{
    if (FIsTesting || !ReadProxyParams())
        return;
    // The flag and the lock are set before Start, so that TestFinished has the last word on both,
    // however soon it is called.
    FIsTesting = true;
    SetEditsEnabled(false, false);
    auto* test = new TTestProxy(this, FProxyParams, TURLHelper::TestProxyURL,
                                [this](const QString& reply) { TestFinished(reply); });
    test->Start();
}

void TFrmNetworkProxy::TestFinished(const QString& reply)
{
    FIsTesting = false;
    // The fields can be enabled without looking at the type: the button is clickable only with a
    // proxy chosen, and the list was locked during the test.
    SetEditsEnabled(true, true);
    TAlert::Ok(MessageText(IsSuccessReply(reply) ? TVellMessageID::msgProxyConnectSuccess
                                                 : TVellMessageID::msgProxyConnectError));
}
