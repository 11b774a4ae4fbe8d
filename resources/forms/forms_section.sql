-- Contract-section summaries: 2008 to 2011 repeat the tables of 2001, 2005,
-- 2004 and 2006 for every sub-item of the section (each sub-item starts a
-- page; a page's first row names its sub-item, so the heads show
-- [PAGE_1STINFO]); 2014 lists every measurement period of every sub-item.
-- Column and head-row records are copied from the sub-item tables so the
-- two stay alike. Column lists of the tables: see forms_volume.sql.

-- ---------------------------------------------------------------- 2008
INSERT INTO PF (BID, MC, QS, WS, HH, DQ, ZG, LB, NAME, BOLD, ITALIC, UNDERLINE) VALUES
(2008, '路基土石方数量计算表',        0, 100, 1, 4, -18, 0, '黑体', 1, 0, 0),
(2008, '建设项目：[JSXMMC]',          0,  45, 1, 1, -10, 1, '宋体', 0, 0, 0),
(2008, '合同段：[BDMC]',             45,  30, 1, 1, -10, 1, '宋体', 0, 0, 0),
(2008, '第[PAGE]页 共[PAGES]页',     75,  25, 1, 7, -10, 1, '宋体', 0, 0, 0),
(2008, '分项工程：[PAGE_1STINFO]',    0,  45, 2, 1, -10, 1, '宋体', 0, 0, 0),
(2008, '施工单位：[GCDW]',           45,  30, 2, 1, -10, 1, '宋体', 0, 0, 0);

INSERT INTO PL (BID, ID, KD, DQ, XS)
SELECT 2008, ID, KD, DQ, XS FROM PL WHERE BID = 2001 ORDER BY rowid;
INSERT INTO PT (BID, XH, ID, MC, QSH, KHS, QSL, KLS, DQ, LID, LB)
SELECT 2008, XH, ID, MC, QSH, KHS, QSL, KLS, DQ, LID, LB FROM PT WHERE BID = 2001 ORDER BY rowid;

-- ---------------------------------------------------------------- 2009
INSERT INTO PF (BID, MC, QS, WS, HH, DQ, ZG, LB, NAME, BOLD, ITALIC, UNDERLINE) VALUES
(2009, '路基土石方数量计算表',        0, 100, 1, 4, -16, 0, '黑体', 1, 0, 0),
(2009, '建设项目：[JSXMMC]',          0,  60, 1, 1, -10, 1, '宋体', 0, 0, 0),
(2009, '第[PAGE]页 共[PAGES]页',     60,  40, 1, 7, -10, 1, '宋体', 0, 0, 0),
(2009, '合同段：[BDMC]',              0,  40, 2, 1, -10, 1, '宋体', 0, 0, 0),
(2009, '分项工程：[PAGE_1STINFO]',   40,  60, 2, 1, -10, 1, '宋体', 0, 0, 0);

INSERT INTO PL (BID, ID, KD, DQ, XS)
SELECT 2009, ID, KD, DQ, XS FROM PL WHERE BID = 2005 ORDER BY rowid;
INSERT INTO PT (BID, XH, ID, MC, QSH, KHS, QSL, KLS, DQ, LID, LB)
SELECT 2009, XH, ID, MC, QSH, KHS, QSL, KLS, DQ, LID, LB FROM PT WHERE BID = 2005 ORDER BY rowid;

-- ---------------------------------------------------------------- 2010
INSERT INTO PF (BID, MC, QS, WS, HH, DQ, ZG, LB, NAME, BOLD, ITALIC, UNDERLINE) VALUES
(2010, '路基土石方中间计量表(第[JLQ]期)', 0, 100, 1, 4, -18, 0, '黑体', 1, 0, 0),
(2010, '建设项目：[JSXMMC]',          0,  45, 1, 1, -10, 1, '宋体', 0, 0, 0),
(2010, '合同段：[BDMC]',             45,  30, 1, 1, -10, 1, '宋体', 0, 0, 0),
(2010, '第[PAGE]页 共[PAGES]页',     75,  25, 1, 7, -10, 1, '宋体', 0, 0, 0),
(2010, '分项工程：[PAGE_1STINFO]',    0,  45, 2, 1, -10, 1, '宋体', 0, 0, 0),
(2010, '施工单位：[GCDW]',           45,  30, 2, 1, -10, 1, '宋体', 0, 0, 0),
(2010, '计量期：第[JLQ]期',          75,  25, 2, 7, -10, 1, '宋体', 0, 0, 0);

INSERT INTO PL (BID, ID, KD, DQ, XS)
SELECT 2010, ID, KD, DQ, XS FROM PL WHERE BID = 2004 ORDER BY rowid;
INSERT INTO PT (BID, XH, ID, MC, QSH, KHS, QSL, KLS, DQ, LID, LB)
SELECT 2010, XH, ID, MC, QSH, KHS, QSL, KLS, DQ, LID, LB FROM PT WHERE BID = 2004 ORDER BY rowid;

-- ---------------------------------------------------------------- 2011
INSERT INTO PF (BID, MC, QS, WS, HH, DQ, ZG, LB, NAME, BOLD, ITALIC, UNDERLINE) VALUES
(2011, '路基土石方中间计量表(第[JLQ]期)', 0, 100, 1, 4, -16, 0, '黑体', 1, 0, 0),
(2011, '建设项目：[JSXMMC]',          0,  45, 1, 1, -10, 1, '宋体', 0, 0, 0),
(2011, '合同段：[BDMC]',             45,  30, 1, 1, -10, 1, '宋体', 0, 0, 0),
(2011, '第[PAGE]页 共[PAGES]页',     75,  25, 1, 7, -10, 1, '宋体', 0, 0, 0),
(2011, '分项工程：[PAGE_1STINFO]',    0,  45, 2, 1, -10, 1, '宋体', 0, 0, 0),
(2011, '施工单位：[GCDW]',           45,  30, 2, 1, -10, 1, '宋体', 0, 0, 0),
(2011, '计量期：第[JLQ]期',          75,  25, 2, 7, -10, 1, '宋体', 0, 0, 0);

INSERT INTO PL (BID, ID, KD, DQ, XS)
SELECT 2011, ID, KD, DQ, XS FROM PL WHERE BID = 2006 ORDER BY rowid;
INSERT INTO PT (BID, XH, ID, MC, QSH, KHS, QSL, KLS, DQ, LID, LB)
SELECT 2011, XH, ID, MC, QSH, KHS, QSL, KLS, DQ, LID, LB FROM PT WHERE BID = 2006 ORDER BY rowid;

-- ---------------------------------------------------------------- 2014
-- 0 period, sub-item or "总计", 1 fill, 2 土, 3 石, 4 cut, 5 soil,
-- 6-8 松土 普通土 硬土, 9 rock, 10-12 软石 次坚石 坚石; A4 landscape.
INSERT INTO PF (BID, MC, QS, WS, HH, DQ, ZG, LB, NAME, BOLD, ITALIC, UNDERLINE) VALUES
(2014, '路基土石方分层计量汇总表',    0, 100, 1, 4, -16, 0, '黑体', 1, 0, 0),
(2014, '建设项目：[JSXMMC]',          0,  45, 1, 1, -10, 1, '宋体', 0, 0, 0),
(2014, '合同段：[BDMC]',             45,  30, 1, 1, -10, 1, '宋体', 0, 0, 0),
(2014, '第[PAGE]页 共[PAGES]页',     75,  25, 1, 7, -10, 1, '宋体', 0, 0, 0),
(2014, '施工单位：[GCDW]',            0,  45, 2, 1, -10, 1, '宋体', 0, 0, 0);

INSERT INTO PL (BID, ID, KD, DQ, XS) VALUES
(2014,  1, 2400, 1, 1), (2014,  2, 1050, 4, 1), (2014,  3, 1000, 4, 1),
(2014,  4, 1000, 4, 1), (2014,  5, 1050, 4, 1), (2014,  6, 1000, 4, 1),
(2014,  7, 1000, 4, 1), (2014,  8, 1000, 4, 1), (2014,  9, 1000, 4, 1),
(2014, 10, 1000, 4, 1), (2014, 11, 1000, 4, 1), (2014, 12, 1000, 4, 1),
(2014, 13, 1000, 4, 1);

INSERT INTO PT (BID, XH, ID, MC, QSH, KHS, QSL, KLS, DQ, LID, LB) VALUES
(2014,  1,  1, '分项工程|计量期',  0, 3,  0, 1, 4, 0, 1),
(2014,  2,  2, '填方数量(m3)',     0, 1,  1, 3, 4, 0, 1),
(2014,  3,  3, '挖方数量(m3)',     0, 1,  4, 9, 4, 0, 1),
(2014,  4,  4, '总量',             1, 2,  1, 1, 4, 0, 1),
(2014,  5,  5, '土',               1, 2,  2, 1, 4, 0, 1),
(2014,  6,  6, '石',               1, 2,  3, 1, 4, 0, 1),
(2014,  7,  7, '总量',             1, 2,  4, 1, 4, 0, 1),
(2014,  8,  8, '土方',             1, 1,  5, 4, 4, 0, 1),
(2014,  9,  9, '石方',             1, 1,  9, 4, 4, 0, 1),
(2014, 10, 10, '小计',             2, 1,  5, 1, 4, 0, 1),
(2014, 11, 11, '松土',             2, 1,  6, 1, 4, 0, 1),
(2014, 12, 12, '普通土',           2, 1,  7, 1, 4, 0, 1),
(2014, 13, 13, '硬土',             2, 1,  8, 1, 4, 0, 1),
(2014, 14, 14, '小计',             2, 1,  9, 1, 4, 0, 1),
(2014, 15, 15, '软石',             2, 1, 10, 1, 4, 0, 1),
(2014, 16, 16, '次坚石',           2, 1, 11, 1, 4, 0, 1),
(2014, 17, 17, '坚石',             2, 1, 12, 1, 4, 0, 1),
(2014, 18, 18, '编制：[BZ]',       0, 1,  0, 3, 1, 0, 0),
(2014, 19, 19, '复核：[FH]',       0, 1,  3, 3, 1, 0, 0),
(2014, 20, 20, '审核：[SH]',       0, 1,  6, 3, 1, 0, 0),
(2014, 21, 21, '日期：[RQ]',       0, 1,  9, 4, 1, 0, 0);
