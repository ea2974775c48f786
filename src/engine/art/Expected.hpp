#pragma once
// A value or the message saying why there is none. Loading never throws at the caller.
#include <string>
#include <utility>
#include <variant>

namespace dulcora {

template <class T>
class Expected {
public:
    Expected(T v) : m_v(std::move(v)) {}
    static Expected failure(std::string msg) {
        Expected e;
        e.m_v = Error{std::move(msg)};
        return e;
    }
    [[nodiscard]] bool ok() const { return std::holds_alternative<T>(m_v); }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] T& value() { return std::get<T>(m_v); }
    [[nodiscard]] const T& value() const { return std::get<T>(m_v); }
    [[nodiscard]] const std::string& error() const { return std::get<Error>(m_v).message; }

private:
    struct Error {
        std::string message;
    };
    Expected() = default;
    std::variant<T, Error> m_v;
};

} // namespace dulcora
