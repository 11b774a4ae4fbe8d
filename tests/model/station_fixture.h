// A sub-item with one two-lane template "t1" and a station K0+100 at design
// 100, ground 99: the start of the section and area tests.
#pragma once

#include <gtest/gtest.h>

#include "../common/road_template.h"
#include "geometry/tmanage.h"
#include "model/project.h"

class OneStationTest : public ::testing::Test {
protected:
    void SetUp() override {
        item = new CAProject;
        section.m_lstProject.AddTail(item);
        tpl = new CTManage;
        TwoLane(*tpl);
        tpl->m_strId = "t1";
        section.m_lstTemplate.AddTail(tpl);
        section.SetBackPointers();
        s = item->AddStation("K0+100");
        s->m_strTemplateId = "t1";
        s->m_dDesignElev = 100;
        s->m_dGroundElev = 99;
    }

    CAProjectParent section;
    CAProject* item = nullptr;
    CTManage* tpl = nullptr;
    CAPile* s = nullptr;
};
