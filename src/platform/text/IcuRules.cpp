#include "platform/text/IcuRules.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/uspoof.h>

#include <map>
#include <memory>
#include <mutex>

namespace blocks::platform::icu_rules {

namespace {

bool IsAsciiLetters(const icu::UnicodeString& text) {
    if (text.isEmpty()) return false;
    for (int32_t i = 0; i < text.length(); ++i) {
        char16_t c = text[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

bool IsLatin(const icu::UnicodeString& text) {
    if (text.isEmpty()) return false;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        UErrorCode status = U_ZERO_ERROR;
        if (uscript_getScript(text.char32At(i), &status) != USCRIPT_LATIN || U_FAILURE(status)) return false;
    }
    return true;
}

// ICU's services for the fold, made once. Normalizers and a spoof checker used through const
// calls may be shared between threads; a transliterator may not, so it has a lock.
class Folding {
public:
    static const Folding& Get() {
        static const Folding folding;
        return folding;
    }

    icu::UnicodeString Fold(const icu::UnicodeString& text) const {
        icu::UnicodeString folded;
        icu::UnicodeString plain = WithoutIgnorables(Normalize(_nfkc, text));
        for (int32_t i = 0; i < plain.length(); i = plain.moveIndex32(i, 1)) {
            UChar32 c = plain.char32At(i);
            if (c < 0x80) {
                folded.append(c);
            } else {
                folded.append(LatinLookAlike(c));
            }
        }
        return folded.foldCase();
    }

private:
    Folding() {
        UErrorCode status = U_ZERO_ERROR;
        _nfkc = icu::Normalizer2::getNFKCInstance(status);
        status = U_ZERO_ERROR;
        _nfd = icu::Normalizer2::getNFDInstance(status);
        status = U_ZERO_ERROR;
        _nfc = icu::Normalizer2::getNFCInstance(status);
        status = U_ZERO_ERROR;
        _spoof.adoptInstead(uspoof_open(&status));
        if (U_FAILURE(status)) _spoof.adoptInstead(nullptr);
        status = U_ZERO_ERROR;
        _latinAscii.reset(icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) _latinAscii.reset();
        if (!_spoof.isNull()) LearnAsciiSkeletons();
    }

    static icu::UnicodeString Normalize(const icu::Normalizer2* form, const icu::UnicodeString& text) {
        if (!form) return text;
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString normal = form->normalize(text, status);
        return U_SUCCESS(status) ? normal : text;
    }

    // Decomposed so that accents come apart from their letters, then composed again so that
    // syllables (Hangul) are whole characters for the look-alike step.
    icu::UnicodeString WithoutIgnorables(const icu::UnicodeString& text) const {
        icu::UnicodeString decomposed = Normalize(_nfd, text), kept;
        for (int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
            UChar32 c = decomposed.char32At(i);
            if (!IsIgnorable(static_cast<char32_t>(c))) kept.append(c);
        }
        return Normalize(_nfc, kept);
    }

    icu::UnicodeString Skeleton(UChar32 c) const {
        if (_spoof.isNull()) return icu::UnicodeString(c);
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString skeleton;
        uspoof_getSkeletonUnicodeString(_spoof.getAlias(), 0, icu::UnicodeString(c), skeleton, &status);
        return U_SUCCESS(status) ? WithoutIgnorables(skeleton) : icu::UnicodeString(c);
    }

    // The ASCII letter `c` looks like, or `c` itself. Letters that look alike share a
    // confusable skeleton; the one of I is l, so the case of `c` chooses between the two.
    // Then the skeleton of its capital (Cyrillic т is a small capital T), and last the ASCII
    // spelling of a Latin skeleton (small capitals, ß, æ).
    icu::UnicodeString LatinLookAlike(UChar32 c) const {
        icu::UnicodeString own = Skeleton(c);
        if (auto letter = AsciiLetterOf(own, u_isUUppercase(c))) return icu::UnicodeString(letter);
        UChar32 capital = u_toupper(c);
        if (capital != c) {
            if (auto letter = AsciiLetterOf(Skeleton(capital), true)) return icu::UnicodeString(letter);
        }
        if (_latinAscii && IsLatin(own)) {
            std::lock_guard lock(_transliterating);
            _latinAscii->transliterate(own);
            if (IsAsciiLetters(own)) return own;
        }
        return icu::UnicodeString(c);
    }

    struct AsciiLetters {
        UChar32 small = 0;
        UChar32 capital = 0;
    };

    void LearnAsciiSkeletons() {
        for (UChar32 small = 'a'; small <= 'z'; ++small) {
            _asciiBySkeleton[Skeleton(small)].small = small;
            _asciiBySkeleton[Skeleton(small - 'a' + 'A')].capital = small - 'a' + 'A';
        }
    }

    UChar32 AsciiLetterOf(const icu::UnicodeString& skeleton, bool capital) const {
        auto found = _asciiBySkeleton.find(skeleton);
        if (found == _asciiBySkeleton.end()) return 0;
        const AsciiLetters& letters = found->second;
        return (capital && letters.capital) || !letters.small ? letters.capital : letters.small;
    }

    const icu::Normalizer2* _nfkc = nullptr;
    const icu::Normalizer2* _nfd = nullptr;
    const icu::Normalizer2* _nfc = nullptr;
    icu::LocalUSpoofCheckerPointer _spoof;
    std::unique_ptr<icu::Transliterator> _latinAscii;
    mutable std::mutex _transliterating;
    std::map<icu::UnicodeString, AsciiLetters> _asciiBySkeleton;
};

}  // namespace

std::string FoldText(std::string_view utf8) {
    std::string form;
    auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    Folding::Get().Fold(text).toUTF8String(form);
    return form;
}

// Characters that change nothing a reader sees of the letters around them.
bool IsIgnorable(char32_t c) {
    auto code = static_cast<UChar32>(c);
    return (U_GET_GC_MASK(code) & (U_GC_CF_MASK | U_GC_MN_MASK | U_GC_ME_MASK)) != 0 ||
           u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool IsDirectionControl(char32_t c) {
    switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_POP_DIRECTIONAL_FORMAT:
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE:
    case U_POP_DIRECTIONAL_ISOLATE:
        return true;
    default:
        return false;
    }
}

// The Hangul fillers are letters and the Braille blank a symbol, but both are drawn as nothing.
bool IsVisible(char32_t c) {
    constexpr char32_t kBrailleBlank = 0x2800;
    auto code = static_cast<UChar32>(c);
    if (c == kBrailleBlank || u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return false;
    auto drawn = U_GC_L_MASK | U_GC_N_MASK | U_GC_MC_MASK | U_GC_P_MASK | U_GC_S_MASK;
    return (U_GET_GC_MASK(code) & drawn) != 0;
}

}  // namespace blocks::platform::icu_rules
