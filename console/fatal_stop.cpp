/*
 * Joins a fatal stop's message and place into its what() text.
 */
#include "console/fatal_stop.h"

#include <utility>

namespace quadrell {
namespace {

std::string Describe(const std::string& message, const std::string& place) {
  return place.empty() ? message : message + " in " + place;
}

}  // namespace

// The base is initialised first, so Describe reads both strings before they are moved from.
FatalStop::FatalStop(std::string message, std::string place)
    : std::runtime_error(Describe(message, place)),
      message_(std::move(message)),
      place_(std::move(place)) {}

}  // namespace quadrell
