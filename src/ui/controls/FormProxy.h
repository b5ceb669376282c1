#pragma once
// The network proxy dialog: direct connections, an HTTP proxy or a SOCKS 5
// proxy, with address, port, user name and password, and a test request
// through the proxy before confirming. Confirming stores the choice in the
// options and hands it to the request layer for every later request.
#include "base/web/HttpTypes.h"
#include "ui/controls/UDialogForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TNumberEdit;

class TFrmNetworkProxy : public TFrm_Dialog {
public:
    explicit TFrmNetworkProxy(QWidget* parent = nullptr);
    ~TFrmNetworkProxy() override;

    // Creates, shows and frees the dialog; returns its answer.
    static int ShowProxyDialog();

    // The values of the controls (texts trimmed). False, with the reason
    // shown, when a proxy is chosen and the port is not 1 to 65535.
    bool ReadProxyParams();
    const TProxyParams& ProxyParams() const { return FProxyParams; }
    bool IsTesting() const { return FIsTesting; }

    void Btn_TestClick();
    void Cmb_ProxyTypeChange();
    void done(int result) override;

    QLabel* Txt_ProxyType = nullptr;
    QComboBox* Cmb_ProxyType = nullptr;
    QLabel* Txt_IpAddress = nullptr;
    QLineEdit* Edt_IpAddress = nullptr;
    QLabel* Txt_Port = nullptr;
    TNumberEdit* NbEdt_Prot = nullptr;
    QLabel* Txt_UserName = nullptr;
    QLineEdit* Edt_UserName = nullptr;
    QLabel* Txt_Password = nullptr;
    QLineEdit* Edt_Password = nullptr;
    QPushButton* Btn_Test = nullptr;

protected:
    void LoadLanguageTexts() override;

private:
    void CreateControls();
    void FillFromOptions();
    void Apply();
    void SetEditsEnabled(bool comboAndTest, bool fields);
    void TestFinished(const QString& reply);

    TProxyParams FProxyParams;
    bool FIsTesting = false;
};
