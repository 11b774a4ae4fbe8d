-- Report-form database: the tables of the report forms and of the symbol
-- library. Every table is a plain rowid table without indexes: the program
-- reads several of them without a sort key and relies on the order in which
-- the rows were written (the query layer adds ORDER BY rowid to such reads).
-- Integers are 32-bit values; flags are 1 or 0; lengths are twips; font
-- heights are sizes in points (negative: character height).

-- One row per report form.
CREATE TABLE PK (
    XH    INTEGER NOT NULL,          -- sort key of the full reading
    BBLB  INTEGER NOT NULL,          -- report category
    LB    INTEGER NOT NULL,          -- sheet kind 1 table, 2 free cells, 3 cells by percent, 4 pages, 5 document
    MC    TEXT    NOT NULL,          -- menu text
    ID    INTEGER NOT NULL,          -- report number; BID of the form's rows below
    ZBJ   INTEGER NOT NULL,          -- margins: left, right, top, bottom
    YBJ   INTEGER NOT NULL,
    SBJ   INTEGER NOT NULL,
    XBJ   INTEGER NOT NULL,
    FX    INTEGER NOT NULL,          -- orientation 1 portrait, 2 landscape
    LJ    TEXT,
    LJ2   TEXT,
    FJXX1 TEXT,                      -- captions of the form's own variables
    FJXX2 TEXT,
    FJXX3 TEXT,
    FJXX4 TEXT,
    FJXX5 TEXT,
    CS    INTEGER NOT NULL CHECK (CS IN (0, 1)),  -- colour output
    YYLB  INTEGER NOT NULL,
    SPJJ  INTEGER NOT NULL,          -- inner cell margins, horizontal and vertical
    SZJJ  INTEGER NOT NULL,
    LS    INTEGER,                   -- table: columns, head rows, tail rows
    GDHS  INTEGER,
    GDWS  INTEGER,
    BXK   INTEGER,                   -- line widths: border, head, tail, content
    TXK   INTEGER,
    WXK   INTEGER,
    NXK   INTEGER,
    BTZG  INTEGER,                   -- font heights: head, tail, content
    BWZG  INTEGER,
    NRZG  INTEGER,
    KB    INTEGER CHECK (KB IN (0, 1)),     -- fill the page with blank ruled rows
    BH    INTEGER CHECK (BH IN (0, 1)),     -- outer border (kind 2: frame of the body)
    HX    INTEGER CHECK (HX IN (0, 1)),     -- horizontal lines
    ZX    INTEGER CHECK (ZX IN (0, 1)),     -- vertical lines
    HFX   INTEGER CHECK (HFX IN (0, 1)),    -- rows drawn top down
    FLX   INTEGER CHECK (FLX IN (0, 1)),    -- lines between bars
    ZDTZL INTEGER CHECK (ZDTZL IN (0, 1)),  -- stretch the columns to the bar
    FLS   INTEGER,                   -- bars per page
    ZXLK  INTEGER                    -- smallest column width
) STRICT;

-- Named pens (LX 0: SX1 width, SX2 colour as decimal COLORREF, SX3 style)
-- and brushes (LX 1), in XH order.
CREATE TABLE PD (
    BID INTEGER NOT NULL,
    XH  INTEGER NOT NULL,
    MC  TEXT,
    SX1 TEXT,
    SX2 TEXT,
    SX3 TEXT,
    LX  INTEGER NOT NULL
) STRICT;

-- Text items of the bands: LB 0 title, 1 head, 2 foot; HH line from 1;
-- QS and WS left and width in percent of the band.
CREATE TABLE PF (
    BID       INTEGER NOT NULL,
    MC        TEXT,
    QS        INTEGER NOT NULL,
    WS        INTEGER NOT NULL,
    HH        INTEGER NOT NULL,
    DQ        INTEGER NOT NULL,
    ZG        INTEGER NOT NULL,
    LB        INTEGER NOT NULL,
    NAME      TEXT,
    BOLD      INTEGER NOT NULL CHECK (BOLD IN (0, 1)),
    ITALIC    INTEGER NOT NULL CHECK (ITALIC IN (0, 1)),
    UNDERLINE INTEGER NOT NULL CHECK (UNDERLINE IN (0, 1))
) STRICT;

-- Columns of a table form: the n-th row written for a form is column n-1.
CREATE TABLE PL (
    BID INTEGER NOT NULL,
    ID  INTEGER NOT NULL,
    KD  INTEGER NOT NULL,            -- width
    DQ  INTEGER NOT NULL,            -- alignment code
    XS  INTEGER NOT NULL CHECK (XS IN (0, 1))   -- visible
) STRICT;

-- Texts of the head rows (LB 1) and tail rows (LB 0); rows and columns
-- count from 0, tail rows from the first tail row.
CREATE TABLE PT (
    BID INTEGER NOT NULL,
    XH  INTEGER NOT NULL,
    ID  INTEGER NOT NULL,
    MC  TEXT,
    QSH INTEGER NOT NULL,            -- first row, rows spanned
    KHS INTEGER NOT NULL,
    QSL INTEGER NOT NULL,            -- first column, columns spanned
    KLS INTEGER NOT NULL,
    DQ  INTEGER NOT NULL,
    LID INTEGER NOT NULL,
    LB  INTEGER NOT NULL
) STRICT;

-- Free cells of a table form above (WZ 0) or below (WZ 1) the table.
-- VLX/HLX not 0: vertical/horizontal placement in twips, else in percent.
CREATE TABLE PFT (
    BID       INTEGER NOT NULL,
    ID        INTEGER NOT NULL,
    MC        TEXT,
    HQSW      INTEGER NOT NULL,
    HWS       INTEGER NOT NULL,
    VQSW      INTEGER NOT NULL,
    VWS       INTEGER NOT NULL,
    VLX       INTEGER NOT NULL,
    HLX       INTEGER NOT NULL,
    DQ        INTEGER NOT NULL,
    ZBX       INTEGER NOT NULL CHECK (ZBX IN (0, 1)),
    YBX       INTEGER NOT NULL CHECK (YBX IN (0, 1)),
    SBX       INTEGER NOT NULL CHECK (SBX IN (0, 1)),
    XBX       INTEGER NOT NULL CHECK (XBX IN (0, 1)),
    XK        INTEGER NOT NULL,
    HJJ       INTEGER NOT NULL,
    ZT        INTEGER NOT NULL CHECK (ZT IN (0, 1)),
    NAME      TEXT,
    HEIGHT    INTEGER,
    BOLD      INTEGER CHECK (BOLD IN (0, 1)),
    ITALIC    INTEGER CHECK (ITALIC IN (0, 1)),
    UNDERLINE INTEGER CHECK (UNDERLINE IN (0, 1)),
    WZ        INTEGER NOT NULL
) STRICT;

-- Symbol library: types and their symbols (only XZ 1 is offered).
CREATE TABLE FHLB (
    FHLB TEXT NOT NULL,
    LBMC TEXT
) STRICT;

CREATE TABLE FHK (
    FHLB TEXT NOT NULL,
    XZ   INTEGER NOT NULL,
    FH   TEXT
) STRICT;
