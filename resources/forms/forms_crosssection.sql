-- Cross-section sheets: 2002 and 2015 (one drawing column, several sections
-- a page, a drawing title block below the table), 2003, 2007 and 2017 (point
-- tables, one station a page, the drawing row filling the rest of it).
--
-- PD:  BID, XH, MC, SX1 width, SX2 colour (decimal COLORREF: red + 256 green
--      + 65536 blue), SX3 style (0 solid, 1 dash, 2 dot), LX 0 pen;
--      the n-th pen in XH order is pen n-1 of the fill routine.
-- PFT: BID, ID, MC, HQSW, HWS (left, width: percent of the table width when
--      HLX is 0), VQSW, VWS (above the table's bottom and height: twips when
--      VLX is not 0), VLX, HLX, DQ, ZBX, YBX, SBX, XBX, XK, HJJ, ZT, NAME,
--      HEIGHT, BOLD, ITALIC, UNDERLINE, WZ (0 above, 1 below the table).

-- ---------------------------------------------------------------- 2002
INSERT INTO PF (BID, MC, QS, WS, HH, DQ, ZG, LB, NAME, BOLD, ITALIC, UNDERLINE) VALUES
(2002, '路基横断面图',                               0, 100, 1, 4, -18, 0, '黑体', 1, 0, 0),
(2002, '建设项目：[JSXMMC]',                         0,  60, 1, 1, -10, 1, '宋体', 0, 0, 0),
(2002, '第[PAGE]页 共[PAGES]页',                    60,  40, 1, 7, -10, 1, '宋体', 0, 0, 0),
(2002, '合同段：[BDMC]',                             0,  40, 2, 1, -10, 1, '宋体', 0, 0, 0),
(2002, '桩号：[PAGE_1STINFO]~[PAGE_LASTINFO]',      40,  60, 2, 7, -10, 1, '宋体', 0, 0, 0),
(2002, '比例：水平 1:[SCALE_X]  垂直 1:[SCALE_Y]',   0, 100, 3, 7, -10, 1, '宋体', 0, 0, 0);

-- pens 0 design, 1 ground, 2 structure layers, 3 measurement lines
INSERT INTO PD (BID, XH, MC, SX1, SX2, SX3, LX) VALUES
(2002, 1, '设计线', '20', '255',      '0', 0),
(2002, 2, '地面线', '15', '0',        '0', 0),
(2002, 3, '结构层', '10', '32768',    '0', 0),
(2002, 4, '计量线', '15', '16711680', '1', 0);

INSERT INTO PL (BID, ID, KD, DQ, XS) VALUES (2002, 1, 9750, 4, 1);

-- Title block: unit, sub-item and drawing name over both lines, then the
-- signatures in two lines of 380 twips.
INSERT INTO PFT (BID, ID, MC, HQSW, HWS, VQSW, VWS, VLX, HLX, DQ, ZBX, YBX, SBX, XBX, XK, HJJ,
                 ZT, NAME, HEIGHT, BOLD, ITALIC, UNDERLINE, WZ) VALUES
(2002,  1, '[GCDW]',        0, 20,   0, 760, 1, 0, 4, 1, 1, 1, 1, 15, 0, 0, NULL, NULL, NULL, NULL, NULL, 1),
(2002,  2, '[FXGCMC]',     20, 22,   0, 760, 1, 0, 4, 1, 1, 1, 1, 15, 0, 0, NULL, NULL, NULL, NULL, NULL, 1),
(2002,  3, '路基横断面图', 42, 18,   0, 760, 1, 0, 4, 1, 1, 1, 1, 15, 0, 1, '黑体', -12, 1, 0, 0, 1),
(2002,  4, '设计',         60,  6, 380, 380, 1, 0, 4, 1, 1, 1, 1, 15, 0, 0, NULL, NULL, NULL, NULL, NULL, 1),
(2002,  5, '[BZ]',         66, 12, 380, 380, 1, 0, 4, 1, 1, 1, 1, 15, 0, 0, NULL, NULL, NULL, NULL, NULL, 1),
(2002,  6, '复核',         78,  6, 380, 380, 1, 0, 4, 1, 1, 1, 1, 15, 0, 0, NULL, NULL, NULL, NULL, NULL, 1),
(2002,  7, '[FH]',         84, 16, 380, 380, 1, 0, 4, 1, 1, 1, 1, 15, 0, 0, NULL, NULL, NULL, NULL, NULL, 1),
(2002,  8, '审核',         60,  6,   0, 380, 1, 0, 4, 1, 1, 1, 1, 15, 0, 0, NULL, NULL, NULL, NULL, NULL, 1),
(2002,  9, '[SH]',         66, 12,   0, 380, 1, 0, 4, 1, 1, 1, 1, 15, 0, 0, NULL, NULL, NULL, NULL, NULL, 1),
(2002, 10, '日期',         78,  6,   0, 380, 1, 0, 4, 1, 1, 1, 1, 15, 0, 0, NULL, NULL, NULL, NULL, NULL, 1),
(2002, 11, '[RQ]',         84, 16,   0, 380, 1, 0, 4, 1, 1, 1, 1, 15, 0, 0, NULL, NULL, NULL, NULL, NULL, 1);

-- ---------------------------------------------------------------- 2015
-- 2002 with a title block that shows no date.
INSERT INTO PF (BID, MC, QS, WS, HH, DQ, ZG, LB, NAME, BOLD, ITALIC, UNDERLINE)
SELECT 2015, MC, QS, WS, HH, DQ, ZG, LB, NAME, BOLD, ITALIC, UNDERLINE FROM PF
WHERE BID = 2002 ORDER BY rowid;
INSERT INTO PD (BID, XH, MC, SX1, SX2, SX3, LX)
SELECT 2015, XH, MC, SX1, SX2, SX3, LX FROM PD WHERE BID = 2002 ORDER BY rowid;
INSERT INTO PL (BID, ID, KD, DQ, XS)
SELECT 2015, ID, KD, DQ, XS FROM PL WHERE BID = 2002 ORDER BY rowid;
INSERT INTO PFT (BID, ID, MC, HQSW, HWS, VQSW, VWS, VLX, HLX, DQ, ZBX, YBX, SBX, XBX, XK, HJJ,
                 ZT, NAME, HEIGHT, BOLD, ITALIC, UNDERLINE, WZ)
SELECT 2015, ID, MC, HQSW, HWS, VQSW, VWS, VLX, HLX, DQ, ZBX, YBX, SBX, XBX, XK, HJJ,
       ZT, NAME, HEIGHT, BOLD, ITALIC, UNDERLINE, WZ FROM PFT
WHERE BID = 2002 AND ID <= 9 ORDER BY rowid;
UPDATE PFT SET HWS = 34 WHERE BID = 2015 AND ID = 9;

-- ---------------------------------------------------------------- 2003
-- 0 the line's caption, 1 the row labels, 2-12 the points; A4 portrait.
INSERT INTO PF (BID, MC, QS, WS, HH, DQ, ZG, LB, NAME, BOLD, ITALIC, UNDERLINE) VALUES
(2003, '路基横断面图',              0, 100, 1, 4, -18, 0, '黑体', 1, 0, 0),
(2003, '建设项目：[JSXMMC]',        0,  60, 1, 1, -10, 1, '宋体', 0, 0, 0),
(2003, '第[PAGE]页 共[PAGES]页',   60,  40, 1, 7, -10, 1, '宋体', 0, 0, 0),
(2003, '合同段：[BDMC]',            0,  40, 2, 1, -10, 1, '宋体', 0, 0, 0),
(2003, '分项工程：[FXGCMC]',       40,  60, 2, 7, -10, 1, '宋体', 0, 0, 0),
(2003, '桩号：[PAGE_1STINFO]',      0,  60, 3, 1, -10, 1, '宋体', 0, 0, 0),
(2003, '计量期：[JLQ]',            60,  40, 3, 7, -10, 1, '宋体', 0, 0, 0);

-- pens 0 the current line (design or this period's measurement line),
-- 1 the line compared (ground or the previous period's line), 2 layers
INSERT INTO PD (BID, XH, MC, SX1, SX2, SX3, LX) VALUES
(2003, 1, '设计线/本期计量线', '20', '255',   '0', 0),
(2003, 2, '地面线/上期计量线', '15', '0',     '0', 0),
(2003, 3, '结构层',            '10', '32768', '0', 0);

INSERT INTO PL (BID, ID, KD, DQ, XS) VALUES
(2003,  1, 900, 4, 1), (2003,  2, 1050, 4, 1), (2003,  3, 710, 4, 1),
(2003,  4, 710, 4, 1), (2003,  5,  710, 4, 1), (2003,  6, 710, 4, 1),
(2003,  7, 710, 4, 1), (2003,  8,  710, 4, 1), (2003,  9, 710, 4, 1),
(2003, 10, 710, 4, 1), (2003, 11,  710, 4, 1), (2003, 12, 710, 4, 1),
(2003, 13, 710, 4, 1);

INSERT INTO PT (BID, XH, ID, MC, QSH, KHS, QSL, KLS, DQ, LID, LB) VALUES
(2003, 1, 1, '线别',              0, 1, 0,  1, 4, 0, 1),
(2003, 2, 2, '项目',              0, 1, 1,  1, 4, 0, 1),
(2003, 3, 3, '横断面点位坐标',    0, 1, 2, 11, 4, 0, 1),
(2003, 4, 4, '编制：[BZ]',        0, 1, 0,  3, 1, 0, 0),
(2003, 5, 5, '复核：[FH]',        0, 1, 3,  3, 1, 0, 0),
(2003, 6, 6, '审核：[SH]',        0, 1, 6,  3, 1, 0, 0),
(2003, 7, 7, '日期：[RQ]',        0, 1, 9,  4, 1, 0, 0);

-- ---------------------------------------------------------------- 2007
-- 0 caption, 1 labels, 2-10 the points from the left edge to the right.
INSERT INTO PF (BID, MC, QS, WS, HH, DQ, ZG, LB, NAME, BOLD, ITALIC, UNDERLINE)
SELECT 2007, MC, QS, WS, HH, DQ, ZG, LB, NAME, BOLD, ITALIC, UNDERLINE FROM PF
WHERE BID = 2003 ORDER BY rowid;
INSERT INTO PD (BID, XH, MC, SX1, SX2, SX3, LX)
SELECT 2007, XH, MC, SX1, SX2, SX3, LX FROM PD WHERE BID = 2003 ORDER BY rowid;

INSERT INTO PL (BID, ID, KD, DQ, XS) VALUES
(2007,  1, 900, 4, 1), (2007,  2, 1050, 4, 1), (2007,  3, 865, 4, 1),
(2007,  4, 865, 4, 1), (2007,  5,  865, 4, 1), (2007,  6, 865, 4, 1),
(2007,  7, 865, 4, 1), (2007,  8,  865, 4, 1), (2007,  9, 865, 4, 1),
(2007, 10, 865, 4, 1), (2007, 11,  865, 4, 1);

INSERT INTO PT (BID, XH, ID, MC, QSH, KHS, QSL, KLS, DQ, LID, LB) VALUES
(2007, 1, 1, '线别',                    0, 1, 0, 1, 4, 0, 1),
(2007, 2, 2, '项目',                    0, 1, 1, 1, 4, 0, 1),
(2007, 3, 3, '横断面点位坐标(自左向右)', 0, 1, 2, 9, 4, 0, 1),
(2007, 4, 4, '编制：[BZ]',              0, 1, 0, 3, 1, 0, 0),
(2007, 5, 5, '复核：[FH]',              0, 1, 3, 3, 1, 0, 0),
(2007, 6, 6, '审核：[SH]',              0, 1, 6, 2, 1, 0, 0),
(2007, 7, 7, '日期：[RQ]',              0, 1, 8, 3, 1, 0, 0);

-- ---------------------------------------------------------------- 2017
-- The layout of 2003 with the clearing line as a third line; no period.
INSERT INTO PF (BID, MC, QS, WS, HH, DQ, ZG, LB, NAME, BOLD, ITALIC, UNDERLINE) VALUES
(2017, '路基清表横断面图',          0, 100, 1, 4, -18, 0, '黑体', 1, 0, 0),
(2017, '建设项目：[JSXMMC]',        0,  60, 1, 1, -10, 1, '宋体', 0, 0, 0),
(2017, '第[PAGE]页 共[PAGES]页',   60,  40, 1, 7, -10, 1, '宋体', 0, 0, 0),
(2017, '合同段：[BDMC]',            0,  40, 2, 1, -10, 1, '宋体', 0, 0, 0),
(2017, '分项工程：[FXGCMC]',       40,  60, 2, 7, -10, 1, '宋体', 0, 0, 0),
(2017, '桩号：[PAGE_1STINFO]',      0,  60, 3, 1, -10, 1, '宋体', 0, 0, 0);

-- pens 0 design, 1 ground before clearing, 2 layers, 3 clearing line
INSERT INTO PD (BID, XH, MC, SX1, SX2, SX3, LX) VALUES
(2017, 1, '设计线',         '20', '255',   '0', 0),
(2017, 2, '地面线(清表前)', '15', '0',     '0', 0),
(2017, 3, '结构层',         '10', '32768', '0', 0),
(2017, 4, '清表线',         '15', '16512', '0', 0);

INSERT INTO PL (BID, ID, KD, DQ, XS)
SELECT 2017, ID, KD, DQ, XS FROM PL WHERE BID = 2003 ORDER BY rowid;
INSERT INTO PT (BID, XH, ID, MC, QSH, KHS, QSL, KLS, DQ, LID, LB)
SELECT 2017, XH, ID, MC, QSH, KHS, QSL, KLS, DQ, LID, LB FROM PT WHERE BID = 2003 ORDER BY rowid;
