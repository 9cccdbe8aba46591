#pragma once

namespace sharetide {

// Where reading and writing a fund file report how far they are. The gauge
// window implements it; without one the operations report nowhere.
class IProgressDisplay {
public:
    virtual ~IProgressDisplay() = default;
    virtual void Open(int maximum) = 0;
    virtual void SetPosition(int position) = 0;
    virtual void Close() = 0;
};

} // namespace sharetide
