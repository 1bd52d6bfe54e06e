#pragma once
// Base of the pane's parts (binding, layout, navigation): each works on the pane it belongs to.
class TRechtsCtrlInterface;

class TRechtsTeil
{
public:
    explicit TRechtsTeil(TRechtsCtrlInterface &pane) : p(pane) {}
    TRechtsTeil(const TRechtsTeil &) = delete;
    TRechtsTeil &operator=(const TRechtsTeil &) = delete;

protected:
    ~TRechtsTeil() = default;
    TRechtsCtrlInterface &p;
};
