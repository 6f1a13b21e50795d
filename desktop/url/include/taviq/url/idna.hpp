#pragma once

namespace taviq::url {

// The library that carries out UTS #46 for internationalised domain names. ICU follows UTS #46 to
// the letter; Windows's own IdnToAscii, used where the system has no ICU, follows IDNA2008 with
// mappings of its own and so differs from the URL Standard for some non-ASCII names.
enum class IdnaLibrary { Icu, WindowsIdn };

IdnaLibrary idna_library();

}  // namespace taviq::url
