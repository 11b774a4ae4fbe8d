/*
 * Builds the menus, the toolbar, the report command table and the display strings as plain data in
 * code. Each table is a function-local static, made on the first call and handed out by const
 * reference, so callers may keep the reference but cannot alter the table. Menus are nested
 * entries put together by Item, Popup and HelpMenu. A report item's id leads through
 * ReportCommands to a report number, while strings are picked by id in a switch.
 */
#include "ui_resources.h"

namespace {
// Has no text, no id and no children. A popup also has id 0, so the id alone does not tell the two
// apart.
const MenuEntry kSep{"", 0, {}};

MenuEntry Item(const char* text, UINT id) { return MenuEntry{text, id, {}}; }
// A popup carries id 0 because only its leaf items issue commands. The items come in by value and
// are moved on, so a caller's named vector stays intact.
MenuEntry Popup(const char* text, std::vector<MenuEntry> items) { return MenuEntry{text, 0, std::move(items)}; }

MenuEntry HelpMenu(bool project) {
    std::vector<MenuEntry> items{Item("关于(&A)...", ID_APP_ABOUT)};
    if (project) {
        items.push_back(Item("软件使用手册", ID_HELP_MANUAL));
        items.push_back(Item("快速使用指南", ID_HELP_QUICKGUIDE));
    }
    return Popup("帮助(&H)", items);
}
}  // namespace

// Report numbers run on from 2001 to 2020 but the ids have gaps (32780 gives 2002, 32794 gives
// 2003), so the number has to be looked up, not worked out from the id.
const std::vector<ReportCommand>& ReportCommands() {
    static const std::vector<ReportCommand> cmds = {
        {32779, 2001}, {32780, 2002}, {32794, 2003}, {32797, 2004}, {32798, 2005}, {32799, 2006}, {32800, 2007},
        {32818, 2008}, {32819, 2009}, {32820, 2010}, {32821, 2011}, {32822, 2012}, {32823, 2013}, {32827, 2014},
        {32831, 2015}, {32838, 2016}, {32839, 2017}, {32860, 2018}, {32861, 2019}, {32862, 2020},
    };
    return cmds;
}

const MenuResource& MainMenu128() {
    static const MenuResource menu = {
        Popup("文件(&F)", {Item("新建(&N)\tCtrl+N", ID_FILE_NEW), Item("打开(&O)...\tCtrl+O", ID_FILE_OPEN),
                           Item("打印设置(&R)...", ID_FILE_PRINT_SETUP), kSep, Item("最近的文件", ID_FILE_MRU_FILE1),
                           kSep, Item("退出(&X)", ID_APP_EXIT)}),
        Popup("查看(&V)", {Item("工具栏(&T)", ID_VIEW_TOOLBAR), Item("状态栏(&S)", ID_VIEW_STATUS_BAR)}),
        HelpMenu(false),
    };
    return menu;
}

// The report items use bare id numbers that must agree with ReportCommands: each of the twenty ids
// there occurs once in this menu. A report added to one needs its entry in the other.
const MenuResource& ProjectMenu129() {
    static const MenuResource menu = {
        Popup("文件(&F)", {Item("新建(&N)\tCtrl+N", ID_FILE_NEW), Item("打开(&O)...\tCtrl+O", ID_FILE_OPEN),
                           Item("关闭(&C)", ID_FILE_CLOSE), Item("保存(&S)\tCtrl+S", ID_FILE_SAVE),
                           Item("另存为(&A)...", ID_FILE_SAVE_AS), kSep, Item("打印设置(&R)...", ID_FILE_PRINT_SETUP),
                           kSep, Item("最近的文件", ID_FILE_MRU_FILE1), kSep, Item("退出(&X)", ID_APP_EXIT)}),
        Popup("编辑(&E)", {Item("模板编辑", ID_EDIT_TEMPLATE), Item("工程管理", ID_PROJECT_MANAGE),
                           Item("断面编辑", ID_EDIT_SECTION), Item("计量编辑", ID_EDIT_MEASURE)}),
        Popup("查看(&V)", {Item("工具栏(&T)", ID_VIEW_TOOLBAR), Item("状态栏(&S)", ID_VIEW_STATUS_BAR),
                           Item("纵断面", ID_VIEW_PROFILE), Item("方量图", ID_VIEW_CUTFILL),
                           Item("清表面", ID_VIEW_CLEARING), kSep, Item("列显示", ID_VIEW_COLUMNS)}),
        Popup("报表", {
            Popup("路基土石方数量计算表", {Item("路基土石方数量计算表(简表)", 32798), Item("路基土石方数量计算表(A3纸)", 32779)}),
            Popup("路基土石方中间计量表", {Item("路基土石方中间计量表(简表)", 32799), Item("路基土石方中间计量表(A3纸)", 32797)}),
            Popup("路基横断面图", {Item("路基横断面图", 32780), Item("路基横断面图(图框不显示日期)", 32831),
                                   Item("路基横断面图(附点详细坐标 格式一)", 32794),
                                   Item("路基横断面图(附点详细坐标 格式二)", 32800)}),
            Item("路基纵断面图", 32822),
            Popup("路基清表报表", {Item("路基清表面积计算表", 32838), Item("路基清表横断图", 32839)}),
            Popup("路基辅助计算", {Item("路基边坡面积计算表", 32860), Item("路基结构层面积计算表(表一)", 32861),
                                   Item("路基结构层面积计算表(表二)", 32862)}),
            kSep,
            Popup("标段汇总报表", {Item("路基土石方数量计算表(标段简表)", 32819), Item("路基土石方数量计算表(标段A3纸)", 32818),
                                   Item("路基土石方中间计量表(标段简表)", 32821), Item("路基土石方中间计量表(标段A3纸)", 32820),
                                   Item("路基土石方分层计量表(标段)", 32827)}),
            kSep,
            Item("报表封面", 32823),
        }),
        HelpMenu(true),
    };
    return menu;
}

// Entries with id 0 part the button groups. The design line and ground line commands are offered
// here but not in the project menu.
const std::vector<ToolButton>& ProjectToolBar128() {
    static const std::vector<ToolButton> bar = {
        {ID_FILE_NEW, "新建", "document-new"}, {ID_FILE_OPEN, "打开", "document-open"},
        {ID_FILE_SAVE, "保存", "document-save"}, {0, "", ""},
        {ID_PROJECT_MANAGE, "管理", ""}, {ID_EDIT_TEMPLATE, "模板", ""}, {ID_EDIT_DESIGNLINE, "设计线", ""},
        {ID_EDIT_GROUNDLINE, "地面线", ""}, {ID_EDIT_SECTION, "断面", ""}, {ID_EDIT_MEASURE, "计量", ""},
        {0, "", ""},
        {ID_VIEW_PROFILE, "纵断面", ""}, {ID_VIEW_CUTFILL, "方量图", ""}, {ID_VIEW_CLEARING, "清表面", ""},
        {0, "", ""},
        {ID_VIEW_COLUMNS, "列显示", ""},
        {0, "", ""},
        {ID_APP_ABOUT, "关于", "help-about"},
    };
    return bar;
}

// An id without a case gives an empty string and no error.
CString LoadResString(UINT id) {
    switch (id) {
    case IDS_MAIN_TITLE: return "Vorlan道路土方计算系统";
    case IDS_PROJECT_DOC:
        // Seven fields parted by newlines, in the manner of an MFC document template string.
        // Position gives a field its meaning, so the empty second field must keep its newline; the
        // report string below holds its place with empty fields in the same way.
        return "Vorlan道路土方计算系统\n\nVorlan土方计算\nVorlan道路土方计算系统文档 (*.vls)\n.vls\nVLSFile\n"
               "Vorlan道路土方计算系统文档";
    case IDS_REPORT_DOC: return "\nVorlan道路土方计算\nEw\n\n\nEw.Document\nEw Document";
    case IDS_INFO_LINE: return "道路土方计算与计量";
    case IDS_READY: return "就绪";
    case IDS_CAPS: return "大写";
    case IDS_NUM: return "数字";
    case IDS_SCROLL: return "滚动";
    default: return CString();
    }
}
