/*
 * Strings together DescribeOutcome's text for each outcome.
 */
#include "RunDetails.h"

#include "OutcomeText.h"

namespace fourmend {

std::string RunDetails(const std::vector<TFileOutcome>& outcomes) {
    std::string details;
    for (const TFileOutcome& outcome : outcomes) {
        // A break after the last line would become an empty row in LinesOf.
        if (!details.empty()) {
            details += "\r\n";
        }
        details += DescribeOutcome(outcome);
    }
    return details;
}

} // namespace fourmend
