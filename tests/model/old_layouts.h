// Records of older document versions written field by field, as the older
// program wrote them, for the tests of every version gate. Every field
// holds a distinct value, so a field read at the wrong place shows.
#pragma once

#include "model_test_util.h"

namespace mt {

// The default classification: six cut classes, then two fill classes.
inline void SoilBytes(Bytes& b) {
    const char* cut[] = {"松土", "普通土", "硬土", "软石", "次坚石", "坚石"};
    const char* fill[] = {"土", "石"};
    b.count(6);
    for (int i = 0; i < 6; ++i) b.object("CASoil").str(cut[i]).f64(i == 1 ? 1.0 : 0).f64(0).i32(i < 3 ? 0 : 1);
    b.count(2);
    for (int i = 0; i < 2; ++i) b.object("CASoil").str(fill[i]).f64(i == 0 ? 1.0 : 0).f64(0).i32(i);
}

inline void StationBytes(Bytes& b, int v, const std::string& station = "K0+100", double chainage = 100) {
    const bool layer2 = v == 511 || v >= 516;
    b.str(station).f64(chainage).f64(11).f64(12);
    b.str("TPL");
    b.f64(1).f64(2).f64(3).f64(4).f64(5).f64(6).f64(20);
    b.u8(0).u8(0).u8(1);
    b.f64(0.5);
    if (v >= 501) b.f64(0.6);
    b.f64(-0.021);
    if (v >= 529) b.f64(-0.022).f64(-0.023).f64(-0.024);
    b.i32(1).i32(-1);
    b.doubles({1.1}).doubles({1.2}).doubles({1.3, 1.4}).doubles({});
    if (v >= 379) b.f64(9.5).f64(9.6);
    if (v >= 386) b.doubles({3.1}).doubles({3.2});
    if (layer2) b.doubles({2.1}).doubles({2.2});
    if (v >= 514) b.f64(0.3);
    if (v >= 517) b.i32(1).f64(10.9).f64(15).f64(33).doubles({-5, 3});
    if (v >= 530) b.u8(0);
    if (v >= 604) b.u8(1).u8(0).f64(7.1).f64(7.2).f64(70).f64(71);
    b.count(1).object("CAPileSubNode").f64(-0.5).f64(3).u8(1);                  // ground left
    b.count(0);                                                                 // ground right
    b.count(1).object("CCLimitLine").i32(1).f64(-1).f64(2).f64(0).f64(2);       // design line
    b.count(0);                                                                 // ground line
    b.count(1).object("CAPay").f64(10.5).i32(1).f64(7).f64(8).f64(9).f64(10);   // one record
    if (v >= 382) b.f64(11).f64(12).f64(0.1).f64(0.2);
    if (v >= 610) b.f64(0.5);
    b.count(0).count(0).count(0);   // its points and line
    SoilBytes(b);                   // its classes
    b.count(0).count(0);            // design points
    SoilBytes(b);                   // station classes
    if (v >= 384) b.count(0).count(1).object("CCLimitLine").i32(0).f64(0).f64(1).f64(1).f64(1);   // layers 0, 1
    if (v >= 386) b.count(0);                                                                      // layer 3
    if (layer2) b.count(1).object("CCLimitLine").i32(0).f64(0).f64(2).f64(1).f64(2);               // layer 2
    if (v >= 517) b.count(1).object("CAPileSubNode").f64(0.1).f64(8).u8(1).count(0);               // before clearing
}

inline std::vector<uint8_t> OldStation(int v) {
    Bytes b;
    StationBytes(b, v);
    return b.b;
}

// The rule record by the rule's own gates.
inline void RuleBytes(Bytes& b, int v) {
    auto line = [&](const char* name, int32_t colour) { b.str(name).i32(colour).i32(-1); };
    b.f64(30).i32(1).f64(5).u8(0);
    if (v >= 518) b.i32(1);
    if (v < 373) return;
    line("", 0);
    line("", 0xFFFFFF);
    line("D", 0x0000FF);
    line("G", 0x00FF00);
    if (v >= 503) line("", 0xFF0000);
    else b.count(0);
    if (v >= 530) {
        line("", 0x008000);
        line("", 0x008080);
    }
    if (v >= 610) {
        line("", 0x808080);
        line("", 0xFFFF80);
    }
    if (v >= 611) {
        line("", 0x00FFFF);
        line("", 0x80FF00);
    }
}

inline void PeriodBytes(Bytes& b, int v, int number) {
    b.object("CAPayInfo").str("P" + std::to_string(number)).i32(number).i32(3);
    if (v >= 382) b.f64(1).f64(2).f64(3).f64(4).f64(0.5).f64(0.6);
    if (v >= 501) b.f64(0.2).f64(0.3);
    if (v >= 382) SoilBytes(b);
}

// A sub-item with one station (one measurement record), two periods and,
// from 382, one geology note.
inline void ProjectBytes(Bytes& b, int v) {
    SoilBytes(b);
    b.count(0);                      // main points: one list up to 606
    if (v > 606) b.count(0).count(0).count(0);
    b.count(0);                      // grade-change points
    b.count(0).count(0).count(0);    // profile lines
    RuleBytes(b, v);
    b.count(1).object("CAPile");
    StationBytes(b, v);
    b.count(2);
    PeriodBytes(b, v, 1);
    PeriodBytes(b, v, 2);
    b.f64(1000).f64(500);
    b.str("tpl").str("Road").str("Zhang").str("Li").str("note");
    b.u16(2008).u16(3).u16(5);
    b.str("Wang").str("Unit");
    if (v >= 372) b.str("Section A").str("Project X");
    if (v >= 517) b.f64(77);
    if (v >= 604) b.f64(40).f64(41).f64(81);
    if (v >= 373) b.count(0);        // report forms
    if (v >= 382) {
        b.count(1).object("CAPile");
        StationBytes(b, v, "K0+040", 40);
    }
}

// The contract section around one sub-item.
inline std::vector<uint8_t> OldSection(int v) {
    Bytes b;
    b.str("Lot 3");
    if (v >= 382) b.f64(1000).f64(500);
    b.count(1).object("CAProject");
    ProjectBytes(b, v);
    if (v >= 382) SoilBytes(b);
    if (v >= 602) b.count(0);        // templates
    return b.b;
}

}  // namespace mt
