/*
 * Turns an errno value into a short Hungarian reason through one switch; related values share a
 * wording, such as EACCES with EPERM or the four network errors, and any value not listed falls
 * back to its number with the C library's own text.
 */
#include "platform/os/SystemError.h"

#include <cerrno>
#include <cstring>

namespace os {

std::string ErrorText(int err) {
    switch (err) {
        case ENOSPC:
            return "nincs elég hely a lemezen";
        case EDQUOT:
            return "elfogyott a felhasználónak jutó hely a lemezen";
        case EFBIG:
            return "a fájl túl nagy";
        case EROFS:
            return "a lemez csak olvasható";
        case EACCES:
        case EPERM:
            return "nincs jogosultság a fájlhoz vagy a mappához";
        case ENOENT:
            return "a fájl vagy a mappa nem létezik";
        case EEXIST:
            return "már van ilyen nevű fájl vagy mappa";
        case EISDIR:
            return "ezen a néven mappa van, nem fájl";
        case ENOTDIR:
            return "az útvonal egyik tagja nem mappa";
        case ENOTEMPTY:
            return "a mappa nem üres";
        case ENAMETOOLONG:
            return "túl hosszú fájlnév";
        case EIO:
            return "lemezhiba (a lemez nem olvasható vagy nem írható)";
        case EBUSY:
        case ETXTBSY:
            return "a fájlt egy másik program használja";
        case EAGAIN:
            return "a fájlt egy másik program zárolja";
        case EMFILE:
        case ENFILE:
            return "túl sok megnyitott fájl";
        case ENOMEM:
            return "nincs elég memória";
        case EXDEV:
            return "a két hely nem ugyanazon a lemezen van";
        case ESTALE:
        case ENOTCONN:
        case EHOSTDOWN:
        case EHOSTUNREACH:
            return "a hálózati mappa nem érhető el";
        case EINVAL:
            // EINVAL is worded for both a bad name and a bad argument, since the errno alone
            // cannot tell them apart.
            return "érvénytelen fájlnév vagy paraméter";
        default:
            // The fallback keeps the number and the system's text, so an unexpected error can
            // still be told apart; ELOOP, for one, lands here.
            return "rendszerhiba " + std::to_string(err) + " (" + std::strerror(err) + ")";
    }
}

}  // namespace os
