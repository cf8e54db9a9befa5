#pragma once
// A window for tests that builds its controls from outside, under any window name.
#include "platform/ui/form.h"

namespace test {

class TestWindow : public ui::Form {
public:
    using Form::add;
    using Form::addIn;
    using Form::addMenu;
    using Form::Form;

    int loads = 0;

protected:
    void Form_Load() override { ++loads; }
};

} // namespace test
