// Decimal text to the software extended real and back, exactly: through whole numbers of as
// many bits as the format's range needs, then rounded once, to nearest with ties to even.
#include <algorithm>
#include <array>
#include <cstdint>

#include "real/extended.h"
#include "real/extended_parts.h"

using namespace extended_parts;

namespace {

// A natural number in 32-bit limbs, least significant first. Room for the largest case:
// a subnormal's significand times 5^16445, about 38 300 bits.
class Natural {
  public:
    Natural(const Natural& other) : size_(other.size_) {
        std::copy(other.limbs_.begin(), other.limbs_.begin() + size_, limbs_.begin());
    }
    Natural& operator=(const Natural& other) {
        size_ = other.size_;
        std::copy(other.limbs_.begin(), other.limbs_.begin() + size_, limbs_.begin());
        return *this;
    }

    explicit Natural(std::uint64_t value = 0) {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> 32);
        size_ = 2;
        Trim();
    }

    bool IsZero() const { return size_ == 0; }

    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t t = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    // Divides in place, returns the remainder.
    std::uint32_t Divide(std::uint32_t divisor) {
        std::uint64_t rest = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const std::uint64_t t = (rest << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(t / divisor);
            rest = t % divisor;
        }
        Trim();
        return static_cast<std::uint32_t>(rest);
    }

    void MultiplyByPowerOf(std::uint32_t base, long exponent) {
        // base^k for the largest k that fits 32 bits, then the rest one by one.
        std::uint32_t chunk = 1;
        int chunkExponent = 0;
        while (std::uint64_t{chunk} * base <= 0xffffffffu) chunk *= base, ++chunkExponent;
        for (; exponent >= chunkExponent; exponent -= chunkExponent) MultiplyAdd(chunk, 0);
        for (; exponent > 0; --exponent) MultiplyAdd(base, 0);
    }

    void ShiftLeft(long bits) {
        const int limbs = static_cast<int>(bits / 32);
        const int rest = static_cast<int>(bits % 32);
        if (size_ == 0) return;
        limbs_[size_] = 0;
        for (int i = size_; i >= 0; --i) {
            const std::uint32_t high = limbs_[i] << rest;
            const std::uint32_t low = (rest != 0 && i > 0) ? limbs_[i - 1] >> (32 - rest) : 0;
            limbs_[i + limbs] = high | low;
        }
        std::fill(limbs_.begin(), limbs_.begin() + limbs, 0u);
        size_ += limbs + 1;
        Trim();
    }

    void ShiftRightOne() {
        for (int i = 0; i < size_; ++i) {
            limbs_[i] = (limbs_[i] >> 1) | (i + 1 < size_ ? limbs_[i + 1] << 31 : 0);
        }
        Trim();
    }

    long BitLength() const {
        if (size_ == 0) return 0;
        return 32L * (size_ - 1) + 32 - std::countl_zero(limbs_[size_ - 1]);
    }

    bool Bit(long index) const {
        const long limb = index / 32;
        return limb < size_ && ((limbs_[limb] >> (index % 32)) & 1) != 0;
    }

    // The 128 bits from position `top` down, as one number, and whether any bit below them
    // is set.
    UInt128 Window(long top, bool& below) const {
        UInt128 window = 0;
        for (long i = top; i > top - 128; --i) window = (window << 1) | (i >= 0 && Bit(i) ? 1 : 0);
        below = false;
        const long last = top - 128;  // highest position below the window
        if (last < 0) return window;
        for (long limb = 0; limb < last / 32 && !below; ++limb) below = limbs_[limb] != 0;
        const std::uint32_t mask =
            static_cast<std::uint32_t>((std::uint64_t{2} << (last % 32)) - 1);
        below = below || (limbs_[last / 32] & mask) != 0;
        return window;
    }

    friend bool operator>=(const Natural& a, const Natural& b) {
        if (a.size_ != b.size_) return a.size_ > b.size_;
        for (int i = a.size_ - 1; i >= 0; --i) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] > b.limbs_[i];
        }
        return true;
    }

    // a -= b, for a >= b.
    void Subtract(const Natural& b) {
        std::int64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            std::int64_t t = std::int64_t{limbs_[i]} - borrow - (i < b.size_ ? b.limbs_[i] : 0);
            borrow = t < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
        Trim();
    }

    // The decimal digits, most significant first ("0" for zero).
    std::string Digits() const {
        if (size_ == 0) return "0";
        Natural n = *this;
        std::string reversed;
        while (!n.IsZero()) {
            std::uint32_t chunk = n.Divide(1000000000u);
            for (int i = 0; i < 9; ++i, chunk /= 10)
                reversed.push_back(static_cast<char>('0' + chunk % 10));
        }
        while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
        return std::string(reversed.rbegin(), reversed.rend());
    }

  private:
    void Trim() {
        while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
    }

    static constexpr int kCapacity = 1300;
    std::array<std::uint32_t, kCapacity> limbs_;  // only the first size_ are meaningful
    int size_ = 0;
};

}  // namespace

Extended ExtendedFromDecimal(bool negative, std::string_view digits, long exponent10) {
    const Extended infinity = Infinity(false);
    const Extended zero = Extended(0);
    Natural mantissa;
    for (char c : digits) mantissa.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    if (mantissa.IsZero()) return negative ? -zero : zero;
    // Far outside the range the answer is plain; inside it the numbers fit a Natural.
    const long magnitude = static_cast<long>(digits.size()) + exponent10;
    if (magnitude > 4940) return negative ? -infinity : infinity;
    if (magnitude < -4960) return negative ? -zero : zero;
    long scale = 0;  // the value is quotient * 2^-scale
    bool sticky = false;
    Natural quotient;
    if (exponent10 >= 0) {
        mantissa.MultiplyByPowerOf(10, exponent10);
        quotient = mantissa;
    } else {
        // mantissa / 10^k by long division to 130 quotient bits or more; the remainder is
        // the sticky bit.
        Natural divisor(1);
        divisor.MultiplyByPowerOf(10, -exponent10);
        scale = std::max(0L, divisor.BitLength() - mantissa.BitLength() + 130);
        mantissa.ShiftLeft(scale);
        long bit = mantissa.BitLength() - divisor.BitLength();
        divisor.ShiftLeft(bit);
        for (; bit >= 0; --bit) {
            const bool set = mantissa >= divisor;
            if (set) mantissa.Subtract(divisor);
            quotient.MultiplyAdd(2, set ? 1 : 0);
            divisor.ShiftRightOne();
        }
        sticky = !mantissa.IsZero();
    }
    const long top = quotient.BitLength() - 1;
    bool below = false;
    const UInt128 window = quotient.Window(top, below);
    return RoundAndPack(negative, static_cast<int>(top - scale), window, sticky || below);
}

std::string ExtendedToDecimal(Extended x, int significantDigits, int& exponent10) {
    const auto count = static_cast<std::size_t>(significantDigits);
    if (x.IsZero() || !isfinite(x)) {
        exponent10 = 0;
        return std::string(count, '0');
    }
    // x = significand * 2^p exactly; for p < 0 that is significand * 5^-p * 10^p.
    const Unpacked u = Unpack(x);
    const long p = u.exponent - 63L;
    Natural n(u.significand);
    long point = 0;
    if (p >= 0) {
        n.ShiftLeft(p);
    } else {
        n.MultiplyByPowerOf(5, -p);
        point = p;
    }
    const std::string all = n.Digits();
    exponent10 = static_cast<int>(static_cast<long>(all.size()) - 1 + point);
    if (all.size() <= count) return all + std::string(count - all.size(), '0');
    std::string kept = all.substr(0, count);
    const char next = all[count];
    const bool rest = all.find_first_not_of('0', count + 1) != std::string::npos;
    const bool odd = ((kept.back() - '0') & 1) != 0;
    if (next > '5' || (next == '5' && (rest || odd))) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++exponent10;
        } else {
            ++kept[i - 1];
        }
    }
    return kept;
}
