// The refusal messages and the question lines of the calculation screens,
// each in the widths the panels need (the trailing blanks are part of them).
#pragma once

#include <string_view>

namespace quadrell {

// The number in a name is the text's exact length, blanks included, so choose the variant by the
// columns it has to fill: 42 here, 39 for the next.
inline constexpr std::string_view kNegative42 = " Must be a positive value.                ";
inline constexpr std::string_view kNegative39 = " Must be a positive value.             ";
inline constexpr std::string_view kZero42 = " Can't be 0.                              ";
inline constexpr std::string_view kZero41 = " Can't be 0.                             ";
inline constexpr std::string_view kZero39 = " Can't be 0.                           ";
inline constexpr std::string_view kWrongAnswer42 = " Your answer must be  <Y> or <N>.         ";
inline constexpr std::string_view kWrongAnswer39 = " Your answer must be  <Y> or <N>.      ";
inline constexpr std::string_view kContinue41 = " Press <ENTER> to continue.              ";
inline constexpr std::string_view kContinue38 = " Press <ENTER> to continue.           ";

// The two lines form one sentence and share one width per variant: 47 characters for Wide, 44 for
// Medium.
inline constexpr std::string_view kQuestionLine1Wide =
    " Is the transformer center tapped or           ";
inline constexpr std::string_view kQuestionLine2Wide =
    " the rectifier a half wave? (Y/N).             ";
inline constexpr std::string_view kQuestionLine1Medium =
    " Is the transformer center tapped or        ";
inline constexpr std::string_view kQuestionLine2Medium =
    " the rectifier a half wave? (Y/N).          ";

// The size of a string_view made from a literal counts its trailing blanks too, so it equals the
// printed width of these plain ASCII texts. Gaining or losing a blank while rewording a message
// stops the build here. A new variant needs its own check.
static_assert(kNegative42.size() == 42 && kNegative39.size() == 39);
static_assert(kZero42.size() == 42 && kZero41.size() == 41 && kZero39.size() == 39);
static_assert(kWrongAnswer42.size() == 42 && kWrongAnswer39.size() == 39);
static_assert(kContinue41.size() == 41 && kContinue38.size() == 38);
// Lines of a pair are checked together, because they are meant to stand above each other in the
// same panel.
static_assert(kQuestionLine1Wide.size() == 47 && kQuestionLine2Wide.size() == 47);
static_assert(kQuestionLine1Medium.size() == 44 && kQuestionLine2Medium.size() == 44);

}  // namespace quadrell
