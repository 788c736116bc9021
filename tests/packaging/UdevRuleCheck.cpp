// Reads the udev rule and checks that it gives access to exactly the models
// of the library's table, by "uaccess" only, and to nothing else.
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <NetMD.h>

int main(int argc, char** argv)
{
	if (argc != 2) {
		fprintf(stderr, "usage: udev_rule_check RULES\n");
		return 2;
	}
	std::ifstream file(argv[1]);
	if (!file) {
		fprintf(stderr, "udev_rule_check: cannot read %s\n", argv[1]);
		return 1;
	}
	// regex_match must cover the whole line, so an additional key, a trailing space or an
	// upper-case hex digit makes it fail.
	static const std::regex kRule("SUBSYSTEM==\"usb\", ENV\\{DEVTYPE\\}==\"usb_device\", "
	                              "ATTR\\{idVendor\\}==\"([0-9a-f]{4})\", "
	                              "ATTR\\{idProduct\\}==\"([0-9a-f]{4})\", TAG\\+=\"uaccess\"");
	// Sets make the comparison independent of the order of the rules, and a repeated rule counts
	// once.
	std::set<std::pair<unsigned long, unsigned long>> ruled;
	int failures = 0;
	std::string line;
	while (std::getline(file, line)) {
		if (line.empty() || line[0] == '#')
			continue;
		std::smatch match;
		if (!std::regex_match(line, match, kRule)) {
			fprintf(stderr, "udev_rule_check: not a rule of the expected form: %s\n", line.c_str());
			// Counted instead of returning, so one run reports every malformed line.
			failures++;
			continue;
		}
		// Both IDs are read as hexadecimal to match the table's numbers: "0075" becomes 117.
		ruled.insert({std::stoul(match[1], nullptr, 16), std::stoul(match[2], nullptr, 16)});
	}
	std::set<std::pair<unsigned long, unsigned long>> supported;
	for (const netmd_model& model : NetMD::SupportedModels())
		supported.insert({model.vendor, model.product});
	// Unequal in either direction: a model without a rule fails, and so does a rule without a
	// model.
	if (ruled != supported) {
		fprintf(stderr, "udev_rule_check: the rule's models differ from the library's table\n");
		failures++;
	}
	return failures == 0 ? 0 : 1;
}
