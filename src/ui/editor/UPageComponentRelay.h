#pragma once
// The page's components report through single handlers of their own; the
// relay takes those handlers on every component and group of the canvas and
// raises the page's events instead, so that any number of parties follow
// them and none has to bind each new component again.
#include <memory>

class TVellComponent;
class TVellGroup;
struct TPageEvents;

class TPageComponentRelay {
public:
    explicit TPageComponentRelay(TPageEvents& events);
    TPageComponentRelay(const TPageComponentRelay&) = delete;
    TPageComponentRelay& operator=(const TPageComponentRelay&) = delete;

    // The root group: groups made inside it take its handlers, and every
    // component created in any of them is bound as it comes.
    void BindRoot(TVellGroup& root) { BindGroup(root); }

private:
    using TLink = std::weak_ptr<TPageComponentRelay*>;
    // The relay may go before the components it bound (the canvas's
    // controls outlive its members): their handlers then do nothing.
    static TPageComponentRelay* Live(const TLink& link);
    void BindGroup(TVellGroup& group);
    void BindCom(TVellComponent* com, bool withChildren);

    TPageEvents& FEvents;
    std::shared_ptr<TPageComponentRelay*> FSelf;
};
