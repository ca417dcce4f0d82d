/*
 * Rethrows the stored exception to sort it by type, testing Error first so that its own message is
 * used; `error` must not be null.
 */
#include "core/accounts/FailureText.h"

#include "core/Error.h"

#include <stdexcept>

namespace velkor::core::accounts {

std::string FailureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.message;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace velkor::core::accounts
