#pragma once
// The transport interface's own class: it carries no behaviour. It never opens, has nothing to
// read and ignores what it is given.
#include "controls/linkora.h"

namespace portlynx {

class NoLink final : public ILinkora {
public:
    bool CommOpen() const override { return false; }
    void SetCommOpen(bool&) override {}
    QByteArray InputData() override { return {}; }
    std::int32_t InputCount() const override { return 0; }
    void SetOutputData(QByteArray&) override {}
};

} // namespace portlynx
