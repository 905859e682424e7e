// Building services: air handling, fume hoods, energy and air quality, fire and limit alarms.
#include <cmath>

#include "engines/logic/blocks/blocks.h"
#include "engines/logic/numeric.h"

namespace tavrix::engines::logic {
namespace {

// Moist-air enthalpy in kJ/kg from temperature (°C) and relative humidity (%).
double enthalpy(double t, double rh) { return 1.006 * t + rh / 100.0 * (1.86 * t + 2501.0); }

// Damper and valve both rest at 50 and move with the setpoint error at different gains. The input
// fallbacks give an error of 2, so damper 60 and valve 56. The damper reaches its end at an error
// of 10, the valve at about 16.7.
void ahu(BlockContext& b) {
  const double supply = b.input("SA_temp", 20);
  const double ret = b.input("RA_temp", 25);
  const double setpoint = b.input("setpoint", 22);
  const double e = setpoint - supply;
  b.out("damper", limit(50.0 + 5.0 * e, 0, 100));
  b.out("valve", limit(50.0 + 3.0 * e, 0, 100));
  // The fan has two speeds, chosen by the size of the gap between supply and return air; a gap of
  // exactly 2 keeps the low one.
  b.out("fan", std::fabs(supply - ret) > 2 ? 100.0 : 50.0);
}

// Exhaust follows the sash position but never drops below 20, and supply is 80 percent of exhaust:
// sash 50 gives 50 and 40. Face velocities of exactly 0.3 and 0.7 raise no alarm.
void fume_hood(BlockContext& b) {
  const double sash = b.input("sash_pos", 50);
  const double face = b.input("face_vel", 0.5);
  const double exhaust = limit(sash, 20, 100);
  b.out("exhaust", exhaust);
  b.out("supply", std::fmax(exhaust * 0.8, 10.0));
  b.out_flag("alarm", face < 0.3 || face > 0.7);
}

// Both sides go through the same function, and the test is strict, so equal enthalpies leave free
// cooling off.
void enthalpy_compare(BlockContext& b) {
  const double inside = enthalpy(b.input("in_T", 25), b.input("in_RH", 60));
  const double outside = enthalpy(b.input("out_T", 20), b.input("out_RH", 50));
  b.out_flag("free_cooling", inside > outside);
}

void enth_calc(BlockContext& b) { b.out("enthalpy", enthalpy(b.input("temp", 25), b.input("humidity", 50))); }

// The temperature difference is taken without sign, so heating and cooling both count as positive
// for a positive flow. Flow 10 between 60 and 40 with cp 1 gives 200. cp comes from config and
// cannot be wired.
void calory(BlockContext& b) {
  const double flow = b.input("flow", 0);
  const double t_in = b.input("tempIn", 0);
  const double t_out = b.input("tempOut", 0);
  const double cp = b.config_number("cp").value_or(1.0);
  b.out("kcal", cp * flow * std::fabs(t_out - t_in));
}

// Keeps no state: the command follows each reading and is off at exactly the setpoint.
void co2_controller(BlockContext& b) { b.out_flag("vent_cmd", b.input("co2_ppm", 400) > b.input("setpoint", 800)); }

// Either particle size is enough for each output. The filter limits lie above the alarm limits, so
// a filter request always comes with the alarm: pm25 of 60 raises only the alarm, 80 raises both.
void fine_dust(BlockContext& b) {
  const double pm10 = b.input("pm10", 0);
  const double pm25 = b.input("pm25", 0);
  b.out_flag("alarm", pm25 > 50 || pm10 > 100);
  b.out_flag("filter_req", pm25 > 75 || pm10 > 150);
}

void illuminance(BlockContext& b) { b.out("out_lx", b.input("sensor_lx", 0)); }

void high_alarm(BlockContext& b) {
  // Worked out afresh on each pass, so the alarm drops as soon as PV is back at or below the
  // limit.
  const double alarm = b.input("PV", 0) > b.input("limit", 100) ? 1.0 : 0.0;
  b.set_number("alarm", alarm);
  b.set_number("ack", 0);
  b.out("alarm", alarm);
  b.out("ack", 0);
}

// The editor's pins are "detector_1" and "detector_2"; sheets written by hand may use the names
// without the underscore, which still count when the editor's pin is not given.
double detector(BlockContext& b, const char* editor_pin, const char* plain_pin) {
  // The editor's pin wins whenever it is given, even with 0; a plain pin at 1 is then ignored.
  if (auto v = b.given(editor_pin)) return *v;
  return b.input(plain_pin, 0);
}

// One detector is enough to report fire, but evacuation needs both to agree.
void fire_alarm(BlockContext& b) {
  const bool d1 = on(detector(b, "detector_1", "detector1"));
  const bool d2 = on(detector(b, "detector_2", "detector2"));
  b.out_flag("fire_status", d1 || d2);
  b.out_flag("evacuate", d1 && d2);
}

// The limit is fixed in code; a level of exactly 50 raises no alarm.
void smoke_detector(BlockContext& b) { b.out_flag("alarm", b.input("smoke_lvl", 0) > 50); }

// Pump and alarm follow the flow switch directly. Nothing is latched, so both stop when the switch
// opens.
void sprinkler(BlockContext& b) {
  const bool flow = on(b.input("flow_switch", 0));
  b.out_flag("pump_start", flow);
  b.out_flag("alarm", flow);
}

void smoke_exhaust(BlockContext& b) {
  const bool fire = on(b.input("fire_signal", 0));
  b.out_flag("window_open", fire);
  b.out_flag("fan_start", fire);
}

}  // namespace

// "Enthalpy" compares two air states, while "EnthCalc" returns the enthalpy of one; the similar
// names are separate rules.
void add_building_blocks(BlockTable& t) {
  t.insert(t.end(), {{"AHU", ahu},
                     {"FumeHood", fume_hood},
                     {"Enthalpy", enthalpy_compare},
                     {"EnthCalc", enth_calc},
                     {"Calory", calory},
                     {"CO2Controller", co2_controller},
                     {"FineDust", fine_dust},
                     {"Illuminance", illuminance},
                     {"HighAlarm", high_alarm},
                     {"FireAlarm", fire_alarm},
                     {"SmokeDetector", smoke_detector},
                     {"Sprinkler", sprinkler},
                     {"SmokeExhaust", smoke_exhaust}});
}

}  // namespace tavrix::engines::logic
