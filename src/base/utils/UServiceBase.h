#pragma once
// The base of every service interface that the service registry
// (Karvex/Framework/UVellServices.h) hands out. It lives at this low layer
// so that a model library can implement a service without seeing the
// registry or the widgets above it.
class IServiceBase {
public:
    virtual ~IServiceBase() = default;
};
