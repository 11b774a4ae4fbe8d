-- The twenty report forms, in report-number order (the program reads this
-- table without a sort key, so this is also the order of a sub-item's forms).
--
-- Paper: margins are for A3 landscape (420 x 297 mm, 23811 x 16838 twips),
-- A4 portrait (11906 x 16838) or A4 landscape (16838 x 11906), as noted per
-- form; FX 1 portrait, 2 landscape. The column widths of each table add up to
-- the body width of its paper, and ZDTZL stretches them to any other width.
-- BBLB, the report category: 1 earthwork tables, 2 cross-section sheets,
-- 3 profile, 4 topsoil clearing, 5 auxiliary calculations, 6 contract-section
-- summaries, 7 cover.

-- Table forms (kind 1), 2001 to 2011.
INSERT INTO PK (XH, BBLB, LB, MC, ID, ZBJ, YBJ, SBJ, XBJ, FX, CS, YYLB, SPJJ, SZJJ,
                LS, GDHS, GDWS, BXK, TXK, WXK, NXK, BTZG, BWZG, NRZG,
                KB, BH, HX, ZX, HFX, FLX, ZDTZL, FLS, ZXLK) VALUES
-- A3 landscape
( 1, 1, 1, '路基土石方数量计算表(A3纸)',         2001, 1134, 850,  850, 850, 2, 1, 0, 30, 40,
  27, 4, 1, 30, 15, 15, 10,  -9, -10, -9,  1, 1, 1, 1, 1, 1, 1, 1, 300),
-- A4 portrait; one drawing column, the row height follows each section
( 2, 2, 1, '路基横断面图',                       2002, 1134, 850, 1134, 850, 1, 1, 0, 30, 40,
   1, 0, 0, 30, 15, 15, 10, -10, -10, -9,  0, 1, 0, 0, 1, 1, 1, 1, 300),
-- A4 portrait; one station per page
( 3, 2, 1, '路基横断面图(附点详细坐标 格式一)',  2003, 1134, 850, 1134, 850, 1, 1, 0, 30, 40,
  13, 1, 1, 30, 15, 15, 10,  -9, -10, -8,  0, 1, 1, 1, 1, 1, 1, 1, 300),
-- A3 landscape
( 4, 1, 1, '路基土石方中间计量表(A3纸)',         2004, 1134, 850,  850, 850, 2, 1, 0, 30, 40,
  27, 4, 1, 30, 15, 15, 10,  -9, -10, -9,  1, 1, 1, 1, 1, 1, 1, 1, 300),
-- A4 portrait
( 5, 1, 1, '路基土石方数量计算表(简表)',         2005, 1134, 850, 1134, 850, 1, 1, 0, 30, 40,
   9, 2, 1, 30, 15, 15, 10, -10, -10, -9,  1, 1, 1, 1, 1, 1, 1, 1, 300),
-- A4 landscape
( 6, 1, 1, '路基土石方中间计量表(简表)',         2006, 1134, 850,  850, 850, 2, 1, 0, 30, 40,
  16, 2, 1, 30, 15, 15, 10,  -9, -10, -9,  1, 1, 1, 1, 1, 1, 1, 1, 300),
-- A4 portrait; one station per page
( 7, 2, 1, '路基横断面图(附点详细坐标 格式二)',  2007, 1134, 850, 1134, 850, 1, 1, 0, 30, 40,
  11, 1, 1, 30, 15, 15, 10,  -9, -10, -8,  0, 1, 1, 1, 1, 1, 1, 1, 300),
-- contract-section tables: as 2001, 2005, 2004 and 2006
( 8, 6, 1, '路基土石方数量计算表(标段A3纸)',     2008, 1134, 850,  850, 850, 2, 1, 0, 30, 40,
  27, 4, 1, 30, 15, 15, 10,  -9, -10, -9,  1, 1, 1, 1, 1, 1, 1, 1, 300),
( 9, 6, 1, '路基土石方数量计算表(标段简表)',     2009, 1134, 850, 1134, 850, 1, 1, 0, 30, 40,
   9, 2, 1, 30, 15, 15, 10, -10, -10, -9,  1, 1, 1, 1, 1, 1, 1, 1, 300),
(10, 6, 1, '路基土石方中间计量表(标段A3纸)',     2010, 1134, 850,  850, 850, 2, 1, 0, 30, 40,
  27, 4, 1, 30, 15, 15, 10,  -9, -10, -9,  1, 1, 1, 1, 1, 1, 1, 1, 300),
(11, 6, 1, '路基土石方中间计量表(标段简表)',     2011, 1134, 850,  850, 850, 2, 1, 0, 30, 40,
  16, 2, 1, 30, 15, 15, 10,  -9, -10, -9,  1, 1, 1, 1, 1, 1, 1, 1, 300);

-- The profile drawing (kind 4), A3 landscape: BXK frame width, TXK band
-- lines, NXK third width; BTZG, BWZG, NRZG the label, title and small fonts.
-- The cover (kind 2), A4 portrait: BXK frame, NXK cell lines, NRZG the font
-- (its title 1.5 times), BH the frame around the body.
INSERT INTO PK (XH, BBLB, LB, MC, ID, ZBJ, YBJ, SBJ, XBJ, FX, CS, YYLB, SPJJ, SZJJ,
                BXK, TXK, NXK, BTZG, BWZG, NRZG, BH) VALUES
(12, 3, 4, '路基纵断面图', 2012, 1134,  850,  850,  850, 2, 1, 0, 30, 40, 20, 15, 10,  -9, -10,  -6, NULL),
(13, 7, 2, '报表封面',     2013, 1700, 1700, 1700, 1700, 1, 1, 0, 30, 40, 40, NULL, 10, NULL, NULL, -16, 1);

-- Table forms, continued.
INSERT INTO PK (XH, BBLB, LB, MC, ID, ZBJ, YBJ, SBJ, XBJ, FX, CS, YYLB, SPJJ, SZJJ,
                LS, GDHS, GDWS, BXK, TXK, WXK, NXK, BTZG, BWZG, NRZG,
                KB, BH, HX, ZX, HFX, FLX, ZDTZL, FLS, ZXLK) VALUES
-- A4 landscape
(14, 6, 1, '路基土石方分层计量表(标段)',         2014, 1134, 850,  850, 850, 2, 1, 0, 30, 40,
  13, 3, 1, 30, 15, 15, 10,  -9, -10, -9,  1, 1, 1, 1, 1, 1, 1, 1, 300),
-- as 2002, its frame without the date
(15, 2, 1, '路基横断面图(图框不显示日期)',       2015, 1134, 850, 1134, 850, 1, 1, 0, 30, 40,
   1, 0, 0, 30, 15, 15, 10, -10, -10, -9,  0, 1, 0, 0, 1, 1, 1, 1, 300),
-- A4 portrait
(16, 4, 1, '路基清表面积计算表',                 2016, 1134, 850, 1134, 850, 1, 1, 0, 30, 40,
   7, 1, 1, 30, 15, 15, 10, -10, -10, -9,  1, 1, 1, 1, 1, 1, 1, 1, 300),
-- A4 portrait; one station per page
(17, 4, 1, '路基清表横断图',                     2017, 1134, 850, 1134, 850, 1, 1, 0, 30, 40,
  13, 1, 1, 30, 15, 15, 10,  -9, -10, -8,  0, 1, 1, 1, 1, 1, 1, 1, 300),
-- A4 portrait
(18, 5, 1, '路基边坡面积计算表',                 2018, 1134, 850, 1134, 850, 1, 1, 0, 30, 40,
   7, 2, 1, 30, 15, 15, 10, -10, -10, -9,  1, 1, 1, 1, 1, 1, 1, 1, 300),
-- A4 landscape
(19, 5, 1, '路基结构层面积计算表(表一)',         2019, 1134, 850,  850, 850, 2, 1, 0, 30, 40,
  11, 2, 1, 30, 15, 15, 10,  -9, -10, -9,  1, 1, 1, 1, 1, 1, 1, 1, 300),
(20, 5, 1, '路基结构层面积计算表(表二)',         2020, 1134, 850,  850, 850, 2, 1, 0, 30, 40,
  12, 2, 1, 30, 15, 15, 10,  -9, -10, -9,  1, 1, 1, 1, 1, 1, 1, 1, 300);
