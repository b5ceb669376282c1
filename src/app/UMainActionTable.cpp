/*
 * Builds the list of the main window's actions once and hands out the same list on every call. A
 * builder collects the rows while a chain of functions adds them; each row takes the category
 * assigned last, so the order of those functions decides the order of the rows and, for some,
 * their category too. A row holds a message id instead of words, and CaptionText turns it into
 * text when asked. The lookup from a letter to a component type stands apart and shares nothing
 * with the table.
 */
#include "app/UMainActionTable.h"

#include <QHash>

// A named namespace: the short aliases must not meet other sources' names
// when sources are compiled together.
namespace MainActionTableRows {

using C = TActionCategory;
using R = TActionRule;
using S = TShortCutSet;
using M = TVellMessageID;
using X = TCaptionSuffix;

// Collects rows under a current category, which stays in force, even from one Add function to the
// next, until another is assigned.
struct TActionTableBuilder {
    std::vector<TMainActionInfo> Rows;
    C Category = C::Project;

    // Empty keys give an action without a shortcut, and a caption of nullopt makes CaptionText
    // return an empty string.
    void Add(const char* name, std::optional<M> caption, const char* keys, R rule, S set = S::None,
             X suffix = X::None, bool plain = false)
    {
        // The braces fill TMainActionInfo by position, so the order follows that struct and not
        // the parameters: the suffix goes in before the keys, and plain before the set. A field
        // added to the struct has to be matched here.
        Rows.push_back({QString::fromLatin1(name), Category, caption, suffix,
                        QKeySequence::fromString(QString::fromLatin1(keys), QKeySequence::PortableText), rule,
                        plain, set});
    }
    // A plain row has no shortcut, no caption suffix and no switchable set. A plain action that
    // needs a suffix goes through Add with plain set to true, as Act_ExportTree does.
    void Plain(const char* name, std::optional<M> caption, R rule)
    {
        Add(name, caption, "", rule, S::None, X::None, true);
    }
};

void AddProjectActions(TActionTableBuilder& t)
{
    t.Category = C::Project;
    t.Add("Act_ProjectNew", M::msgMainNewProject, "Ctrl+Shift+N", R::Always);
    t.Add("Act_ProjectOpen", M::msgMainOpenProject, "Ctrl+O", R::Always, S::None, X::Dots);
    // Saving is open to any project, but saving under another name and the two uploads below ask
    // for a personal one.
    t.Add("Act_ProjectSave", M::msgSave, "Ctrl+S", R::Project);
    t.Add("Act_ProjectSaveAs", M::msgSaveAs, "Ctrl+Shift+S", R::TeamlessProject, S::None, X::Dots);
    t.Add("Act_ProjectClose", M::msgMainCloseProject, "Ctrl+W", R::Project);
    t.Add("Act_ProjectHistory", M::msgBackupCaption, "", R::Always, S::None, X::Dots);
    t.Add("Act_ProjectTemplateUpload", M::msgTemplateUploadProjectAsTemplate, "", R::TeamlessProject);
    t.Add("Act_ProjectExampleUpload", M::msgTemplateUploadProjectAsSample, "", R::TeamlessProject);
}

void AddClipboardActions(TActionTableBuilder& t)
{
    t.Category = C::Com;
    // Copy asks only for a selection, so it also runs on a page locked by another member; cut,
    // clone and delete need the page to be editable too.
    t.Add("Act_CopyCom", M::msgCopy, "Ctrl+C", R::Selection, S::Selected);
    t.Add("Act_CutCom", M::msgCut, "Ctrl+X", R::EditSelection, S::Selected);
    t.Add("Act_PasteCom", M::msgPaste, "Ctrl+V", R::Edit, S::Page);
    // Shares its words with Act_PasteCom but has no key: two enabled actions on one key in the
    // same window are ambiguous to Qt, which then triggers neither.
    t.Add("Act_PasteComFromMousePoint", M::msgPaste, "", R::Edit);
    t.Add("Act_PasteStyle", M::msgPasteStyle, "Ctrl+Shift+V", R::PasteStyle, S::Selected);
    t.Add("Act_CloneCom", M::msgClone, "Ctrl+D", R::EditSelection, S::Selected);
    t.Add("Act_DeleteCom", M::msgDelete, "Del", R::EditSelection, S::Selected);
    t.Add("Act_SelAllCom", M::msgSelectAll, "Ctrl+A", R::SelectAll, S::Page);
    t.Add("Act_UnSelAllCom", std::nullopt, "Ctrl+Shift+A", R::Selection, S::Selected);
}

// Assigns no category, so its rows are filed under Com only because AddClipboardActions runs
// before it. A function put between the two that assigns another category would move these rows.
void AddArrangeActions(TActionTableBuilder& t)
{
    t.Add("Act_BringToFront", M::msgBringToFront, "Ctrl+Shift+Up", R::ZOrderUp, S::Selected);
    t.Add("Act_SendToBack", M::msgSendToBack, "Ctrl+Shift+Down", R::ZOrderDown, S::Selected);
    t.Add("Act_MoveUpLayer", M::msgBringUp, "Ctrl+Up", R::ZOrderUp, S::Selected);
    t.Add("Act_MoveDownLayer", M::msgSendBack, "Ctrl+Down", R::ZOrderDown, S::Selected);
    // The four arrays run in step: index 2 gives Act_MoveComUp the key Up, Act_MoveComSnapGridUp
    // Shift+Up and Act_SizeComByOnePixelUp Alt+Up. A change of order in one has to be made in all
    // four. Ctrl and Ctrl+Shift with the up and down arrows are already taken by the stacking
    // commands above.
    const char* directions[] = {"Left", "Right", "Up", "Down"};
    static const char* moves[] = {"Act_MoveComLeft", "Act_MoveComRight", "Act_MoveComUp", "Act_MoveComDown"};
    static const char* snaps[] = {"Act_MoveComSnapGridLeft", "Act_MoveComSnapGridRight", "Act_MoveComSnapGridUp",
                                  "Act_MoveComSnapGridDown"};
    static const char* sizes[] = {"Act_SizeComByOnePixelLeft", "Act_SizeComByOnePixelRight",
                                  "Act_SizeComByOnePixelUp", "Act_SizeComByOnePixelDown"};
    for (int i = 0; i < 4; ++i)
        t.Add(moves[i], std::nullopt, directions[i], R::EditSelection, S::Selected);
    // The joined key text is a temporary that lives until Add returns; Add turns it into a key
    // sequence and keeps no pointer to it.
    for (int i = 0; i < 4; ++i)
        t.Add(snaps[i], std::nullopt, QByteArray("Shift+").append(directions[i]).constData(), R::EditSelection,
              S::Selected);
    for (int i = 0; i < 4; ++i)
        t.Add(sizes[i], std::nullopt, QByteArray("Alt+").append(directions[i]).constData(), R::EditSelection,
              S::Selected);
    t.Add("Act_SetComSizeLarge", std::nullopt, "Ctrl+]", R::TextSize, S::Selected);
    t.Add("Act_SetComSizeSmall", std::nullopt, "Ctrl+[", R::TextSize, S::Selected);
    t.Add("Act_TextComBold", std::nullopt, "Ctrl+B", R::EditSelection, S::Selected);
    t.Add("Act_TextComItalic", std::nullopt, "Ctrl+I", R::EditSelection, S::Selected);
    t.Add("Act_TextComUnderline", std::nullopt, "Ctrl+U", R::EditSelection, S::Selected);
    // The six alignments carry the words the alignment panel uses, so that
    // the Arrange menu can offer them.
    t.Add("Act_ComLeftAlign", M::msgAlignLeft, "Ctrl+Alt+L", R::EditSeveral, S::Selected);
    t.Add("Act_ComHoriCenterAlign", M::msgAlignCenter, "Ctrl+Alt+C", R::EditSeveral, S::Selected);
    t.Add("Act_ComRightAlign", M::msgAlignRight, "Ctrl+Alt+R", R::EditSeveral, S::Selected);
    t.Add("Act_ComTopAlign", M::msgAlignTop, "Ctrl+Alt+T", R::EditSeveral, S::Selected);
    t.Add("Act_ComVertCenterAlign", M::msgAlignMiddle, "Ctrl+Alt+M", R::EditSeveral, S::Selected);
    t.Add("Act_ComBottomAlign", M::msgAlignBottom, "Ctrl+Alt+B", R::EditSeveral, S::Selected);
    t.Add("Act_ComSpaceHori", std::nullopt, "Ctrl+Shift+H", R::EditSeveral, S::Selected);
    t.Add("Act_ComSpaceVert", std::nullopt, "Ctrl+Shift+U", R::EditSeveral, S::Selected);
}

// Relies on the Com category that AddClipboardActions left in place, up to the assignment before
// the group rows.
void AddComponentActions(TActionTableBuilder& t)
{
    t.Add("Act_LockCom", M::msgLock, "Ctrl+K", R::EditSelection, S::Selected);
    // Both unlock rows ask for an editable page alone, so unlike Act_LockCom they stay enabled
    // with nothing selected.
    t.Add("Act_UnLockCom", M::msgUnlock, "", R::Edit);
    t.Add("Act_UnlockAllComs", M::msgUnlockAll, "", R::Edit);
    t.Plain("Act_LockComSizeSwitch", M::msgSizeLocked, R::EditSelection);
    t.Add("Act_Remark", M::msgPropTitleRemark, "Ctrl+M", R::EditSingle);
    t.Add("Act_AddComToUserlib", M::msgAddToFavorites, "", R::Selection);
    t.Add("Act_CopyComToBitmap", M::msgCopyComToBitmap, "", R::SelectionPicture);
    t.Add("Act_SaveAsComsToImage", M::msgSaveAsComImage, "", R::Selection, S::None, X::Dots);
    t.Add("Act_TranstoPopupPanel", M::msgConvertComToPopup, "", R::EditSelection);
    t.Add("Act_TransToImg", M::msgConvertComToImage, "", R::EditSelection);
    t.Plain("Act_TranstoRepeater", M::msgConvertComToRepeater, R::Repeatable);
    t.Add("Act_CropImage", M::msgCropImage, "", R::CropImage);
    t.Add("Act_BreakImage", M::msgSliceImage, "", R::CropImage);
    t.Add("Act_ImageComFitToWidth", M::msgWidth, "", R::EditSingle);
    t.Add("Act_ImageComFitToHeight", M::msgHeight, "", R::EditSingle);
    t.Add("Act_ImageComFitToActualSize", M::msgActualSize, "", R::EditSingle);
    t.Plain("Act_ImageComInsertPicture", M::msgInsertImage, R::EditSelection);
    t.Add("Act_Master", M::msgProjectSetMasterAction, "", R::MasterCandidates);
    t.Add("Act_UnMaster", M::msgProjectUnmasterAction, "", R::EditSelection);
    // Reached from their menu items, which carry these words.
    t.Add("Act_ExportControlFragment", M::msgFragmentExportControl, "", R::Selection);
    t.Add("Act_ImportControlFragment", M::msgFragmentImportControl, "", R::Edit);
    t.Add("Act_AutoFit", std::nullopt, "", R::Page);
    t.Plain("Act_FormatPainter", std::nullopt, R::FormatPainter);
    t.Category = C::Group;
    t.Add("Act_Group", M::msgCombineGroup, "Ctrl+G", R::Group, S::Selected);
    t.Add("Act_EditGroup", M::msgEditGroup, "Ctrl+Shift+G", R::EditGroup, S::Selected);
}

void AddPageWorkerActions(TActionTableBuilder& t)
{
    t.Category = C::PageWorker;
    // The undo, redo, zoom and print keys are in neither switchable set, so switching the sets off
    // leaves them alone; the two grid keys belong to the page's set.
    t.Add("Act_Undo", M::msgUndo, "Ctrl+Z", R::Undo);
    t.Add("Act_Redo", M::msgRedo, "Ctrl+Y", R::Redo);
    // The zoom steps stand in the Zoom menu under these words.
    t.Add("Act_ZoomIn", M::msgFlowChartScaleZoomIn, "Ctrl+=", R::Page);
    t.Add("Act_ZoomOut", M::msgFlowChartScaleZoomOut, "Ctrl+-", R::Page);
    // Act_ImageComFitToActualSize uses the same message, so a caption does not identify an action;
    // its name does.
    t.Add("Act_ZoomNone", M::msgActualSize, "Ctrl+1", R::Page);
    // A comma usually parts the strokes of a key sequence; as the last character it is read as the
    // key itself, so this stays one stroke.
    t.Add("Act_DisplayGrid", std::nullopt, "Ctrl+,", R::Page, S::Page);
    t.Add("Act_AlignGrid", std::nullopt, "Ctrl+Shift+,", R::Page, S::Page);
    t.Add("Act_DisplayTextinputer", std::nullopt, "", R::EditSelection);
    t.Plain("Act_ChangeScreenOrint", std::nullopt, R::PhoneProject);
    t.Add("Act_PrintAllPages", std::nullopt, "Ctrl+Shift+P", R::Project);
    t.Add("Act_PrintCurrentPage", M::msgPrint, "Ctrl+P", R::Page, S::None, X::Dots);
    t.Plain("Act_Replace", M::msgReplaceCaption, R::Page);
    t.Plain("Act_ShowPropWindow", std::nullopt, R::Always);
    t.Category = C::Preview;
    t.Add("Act_Preview", M::msgPreview, "F5", R::Page);
    t.Add("Act_Run", std::nullopt, "", R::PhoneProject);
    t.Category = C::Ruler;
    t.Add("Act_ShowGuideLines", M::msgMainDisplayGuideLines, "Ctrl+H", R::Project);
    t.Add("Act_ShowRuler", M::msgMainDisplayRuler, "Ctrl+R", R::Project);
    t.Add("Act_RulerModePixel", M::msgMainRulerModePixel, "", R::Project);
    t.Add("Act_RulerModePercent", M::msgMainRulerModePercent, "", R::Project);
    t.Add("Act_DeleteGuideline", M::msgMainDeleteGuideLine, "", R::Project);
    t.Add("Act_DeleteAllGuidelines", M::msgMainDeleteAllGuideLine, "", R::Project);
    t.Plain("Act_LockGuideLine", M::msgMainLockGuideLine, R::Project);
    t.Category = C::Export;
    t.Add("Act_ExportImages", M::msgExportPictureCaption, "Ctrl+E", R::Project, S::None, X::Dots);
    t.Add("Act_ExportHtml", M::msgExportHtml, "", R::Project, S::None, X::Dots);
    t.Add("Act_ExportApp", M::msgExportAppCation, "", R::Project, S::None, X::Dots);
    t.Add("Act_ExportTree", M::msgExportProjectTree, "", R::Project, S::None, X::Dots, true);
}

void AddMainActions(TActionTableBuilder& t)
{
    t.Category = C::Main;
    t.Add("Act_Exit", M::msgExit, "", R::Always);
    t.Add("Act_CleanRecent", M::msgCleanAll, "", R::RecentList);
    t.Add("Act_Display_ProjectPanel", std::nullopt, "", R::Project);
    t.Add("Act_Display_Setting", M::msgOption, "", R::Always, S::None, X::Dots);
    t.Add("Act_FullScreen", M::msgFullscreen, "F11", R::Always);
    t.Add("Act_RightSwitchLib", std::nullopt, "Ctrl+Tab", R::Project);
    // The flow chart draws device-sized pages: phone and tablet projects only.
    t.Add("Act_ShowFlowChart", std::nullopt, "", R::PhoneProject);
    t.Add("Act_MindMap", std::nullopt, "", R::Project);
    t.Add("Act_UserFeedback", M::msgUserFeedbackCaption, "", R::Always);
    t.Plain("Act_VellWechat", M::msgWechatPlotvane, R::Always);
    t.Add("Act_Facebook", M::msgAttentionFacebook, "", R::Always);
    t.Add("Act_LinkedIn", M::msgAttentionArticles, "", R::Always);
    t.Add("Act_Slack", M::msgAttentionSlack, "", R::Always);
    t.Add("Act_ImportSketch", M::msgImportSketch, "", R::Always);
    t.Category = C::Help;
    t.Add("Act_Tutorial", M::msgTutorials, "F1", R::Always);
    t.Add("Act_shortCuts", M::msgShortcut, "Ctrl+F1", R::Always, S::None, X::Dots);
    t.Add("Act_About", M::msgAbout, "", R::Always, S::None, X::Dots);
    t.Add("Act_CheckForUpdate", M::msgCheckUpdate, "", R::Always);
    t.Add("Act_Login", M::msgLogin, "", R::Always, S::None, X::Dots);
    t.Add("Act_Support", M::msgSupport, "", R::Always);
    t.Add("Act_Blog", M::msgBlog, "", R::Always);
    t.Add("Act_HomePage", M::msgHomePage, "", R::Always);
}

void AddCloudActions(TActionTableBuilder& t)
{
    t.Category = C::Clound;
    t.Add("Act_CloudProjectSync", M::msgCloudProjectSync, "Ctrl+F5", R::TeamlessProject, S::None, X::Dots);
    t.Add("Act_CloudProjectShare", M::msgCloudRelease, "", R::TeamlessProject, S::None, X::Dots);
    t.Add("Act_CloudProjectManage", M::msgMainOpenCloudProject, "", R::Always, S::None, X::Dots);
    t.Add("Act_CloudProjectVersion", M::msgCloudProjectsVersion, "", R::TeamlessProject, S::None, X::Dots);
    t.Add("Act_CloudProjectHelp", M::msgCloudProjectHelp, "", R::Always);
    t.Category = C::Enterprise;
    // These two, like the help and team rows at the end, stay enabled with no project open; the
    // rows between depend on the kind of project.
    t.Add("Act_EnterpriseNew", M::msgEnterpriseActionProjectNew, "", R::Always, S::None, X::Dots);
    t.Add("Act_EnterpriseProjects", M::msgMainOpenTeamProject, "", R::Always, S::None, X::Dots);
    // Ctrl+F5 belongs to the personal sync; a team project would move it here.
    t.Add("Act_EnterpriseSync", M::msgEnterpriseActionProjectSync, "", R::TeamMember);
    t.Add("Act_EnterpriseShare", M::msgEnterpriseActionShare, "", R::TeamMember);
    t.Add("Act_EnterpriseRevision", M::msgEnterpriseActionRevision, "", R::UploadedTeamProject);
    t.Add("Act_EnterpriseContributors", M::msgEnterpriseActionProjectContributorManager, "", R::UploadedTeamProject);
    // This row and the next are opposites: one needs a team project, the other a personal one, so
    // they are not enabled together.
    t.Add("Act_EnterpriseExportVD", M::msgEnterpriseActionProjectExportPersionalFile, "", R::TeamProject);
    t.Add("Act_EnterpriseUpdateToTeamFile", M::msgEnterpriseActionUpdateToTeamFile, "", R::TeamlessProject);
    t.Add("Act_EnterpriseHelp", M::msgHelp, "", R::Always);
    t.Add("Act_EnterpriseTeam", M::msgEnterpriseActionTeamManager, "", R::Always);
}

// The clipboard rows must come before the arrange and component rows, which inherit their
// category; the other functions assign their own first.
std::vector<TMainActionInfo> BuildMainActionTable()
{
    TActionTableBuilder t;
    AddProjectActions(t);
    AddClipboardActions(t);
    AddArrangeActions(t);
    AddComponentActions(t);
    AddPageWorkerActions(t);
    AddMainActions(t);
    AddCloudActions(t);
    // A plain return does not move a member out of a local object, so without std::move the whole
    // vector would be copied.
    return std::move(t.Rows);
}

} // namespace MainActionTableRows

QString TMainActionInfo::CaptionText() const
{
    if (!Caption)
        return {};
    // Looked up on each call instead of being stored, so the table can be built once while the
    // words still come fresh from MessageText.
    const QString text = MessageText(*Caption);
    switch (Suffix) {
    case TCaptionSuffix::Dots:
        return text + QStringLiteral("...");
    case TCaptionSuffix::SpaceDots:
        return text + QStringLiteral(" ...");
    case TCaptionSuffix::None:
        break;
    }
    return text;
}

const std::vector<TMainActionInfo>& MainActionTable()
{
    // Built on the first call; C++ guards the initialisation of a local static even when threads
    // arrive together. The vector is const and lasts until the program ends, so callers may keep
    // references to its rows meanwhile.
    static const std::vector<TMainActionInfo> table = MainActionTableRows::BuildMainActionTable();
    return table;
}

QString GetComTypeBySingleLetter(const QString& letter)
{
    static const QHash<QString, QString> types = {
            {QStringLiteral("b"), QStringLiteral("Button")},   {QStringLiteral("a"), QStringLiteral("Label")},
            {QStringLiteral("t"), QStringLiteral("TextArea")}, {QStringLiteral("s"), QStringLiteral("Shape")},
            {QStringLiteral("c"), QStringLiteral("Icon")},     {QStringLiteral("e"), QStringLiteral("Image")},
            {QStringLiteral("r"), QStringLiteral("TextInput")}, {QStringLiteral("x"), QStringLiteral("Line")},
    };
    // B and b both give Button. An unknown letter, an empty string or a longer one such as bb is
    // no key of the hash, and value then returns an empty string.
    return types.value(letter.toLower());
}
