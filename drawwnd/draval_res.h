// Resource ids of the drawing window library.
#pragma once

enum : unsigned {
    // cursors
    IDC_DRAVAL_ARROW = 130,
    IDC_DRAVAL_CROSS = 133,
    IDC_DRAVAL_HAND = 656,
    IDC_DRAVAL_ZOOMREGION = 664,
    IDC_DRAVAL_GRAB = 665,
    IDC_DRAVAL_ZOOMIN = 4144,
    IDC_DRAVAL_ZOOMOUT = 4145,
    // button-strip bitmaps
    IDB_DRAVAL_ZOOMOUT = 4001,
    IDB_DRAVAL_ARROW = 4002,
    IDB_DRAVAL_HAND = 4003,
    IDB_DRAVAL_FIT = 4005,
    IDB_DRAVAL_ZOOMREGION = 4006,
    IDB_DRAVAL_ZOOMIN = 4142,
    // the overview popup
    IDD_DRAVAL_OVERVIEW = 32696,
};
