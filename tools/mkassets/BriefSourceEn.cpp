// The English briefings of the built-in missions, in the brief file's format
// (stored as UTF-8 in lang/en/brief.orv). A section runs from "[" + code to
// code + "]"; "#" starts a paragraph, the text before the first "#" is a
// header that is never shown. The briefing page wraps each paragraph at
// spaces where the drawn text reaches the page's width, so a paragraph may be
// as long as it needs to be.
//
// TEST1 must come before TEST11 .. TEST14: the briefing looks for the first
// "[TEST1", which is also the start of "[TEST11".

namespace orv::gen {

// Holds all the briefing text as one constant string for other source files to link against. A
// const pointer at namespace scope has internal linkage by default, so this extern declaration has
// to come before the definition; without it the name would be invisible to the linker elsewhere.
// The raw literal keeps quotes and line breaks exactly as typed, so "Reverse Controls" needs no
// escapes, the text begins directly at the bracket of TUTO1, and it ends with a newline after the
// last section. Times and percentages in it are only words, so editing them changes no mission
// rule.
extern const char* const kBriefSourceEn;
const char* const kBriefSourceEn = R"BRIEF([TUTO1 Basic Flying and Landing
#Welcome to the Orvanta air group. First, get used to handling your aircraft.
#The up key climbs and the down key dives.
#Push left or right the way you are flying to speed up, the other way to slow down.
#With "Reverse Controls" on in the options, up and down swap: the down key climbs and the up key dives.
#Once you have enough speed on the runway, press up to take off.
#Fly over the watchtower at the right end of the radar, then turn back to the base and land on the runway.
#To land, slow down and come down onto the runway at a gentle angle.
#Too fast or too steep and the landing fails: the aircraft hits the ground and is damaged.
#When the fuel gauge runs empty, you can use neither guns nor bombs until you land.
#Landing refills fuel and ammunition. Keep an eye on your fuel.
TUTO1]
[TUTO2 Mock Dogfight
#Today's training is a mock dogfight. The target aircraft are marked in red.
#Fire the guns with Z or the space bar; hold it down for a long burst.
#The dotted line from your nose is your line of fire. Put an enemy on it and shoot.
#The targets do not fire back. Keep calm and close in from behind.
#With your wingmen, shoot down every target, then fly back to the base and land.
#The arrows at the edges of the screen point to aircraft off the screen.
#When another aircraft is close, a red frame blinks around yours.
TUTO2]
[TUTO3 Bombing Practice
#Take off from the carrier in a Suisei dive bomber for bombing practice.
#X or Escape drops one bomb at a time.
#Z and X together jettison all your bombs at once.
#The targets are two ships sailing for a buoy.
#Sink both before they reach it.
#Bombs can only be dropped in a dive; flying level or climbing, they stay on.
#Dive on the target and release just before you pull out: that is how bombs hit.
#Go too low and you will hit the water. Pull out early.
#Once both ships are sunk, land on the carrier's deck to end the training.
#The trick of a deck landing is to slow right down and come onto the deck at a shallow angle.
TUTO3]
[TUTO4 Escape Under Fire
#A Zero scouting over enemy ground has been spotted by a flight of P-47s.
#This mission is not about fighting. It is about getting home alive.
#Fly out past the right end of the radar and you have escaped.
#Press X when you carry no bombs to roll out of the way.
#While you roll, enemy bullets cannot hit you, but the roll gauge runs down.
#The gauge fills up again with time. Save it for when it counts.
#High up you fly slower. Stay low and flee at full speed.
TUTO4]
[TUTO5 Fighter Combat I
#At last, a duel in earnest. You fly a Ki-84 Hayate.
#Your opponent is a single Grumman F6F, not a plane to take lightly.
#Trading fire head-on is dangerous. Think about getting on his tail.
#Lose too much speed and you stall: you cannot climb and you sink lower and lower.
#Keep your eyes on the speed gauge and your speed up.
#Once he is down, leave the battlefield at its left or right end.
TUTO5]
[TUTO6 Bomber Interception
#Three G4M Betty bombers are heading for our airfield.
#You fly a Grumman F4F. Take off from the airfield and intercept them.
#The bombers fire back with their flexible guns. Staying long behind one is dangerous.
#Strike from above or from ahead, break away, and come again.
#Shoot them all down or chase them off the radar,
#then land on the airfield to end the training.
TUTO6]
[TUTO7 Fighter Combat II
#The last lesson. With four Zeros on your side, meet a flight of enemy fighters.
#The enemy has seven Grumman F4Fs: they outnumber you a little.
#Do not chase one too far; covering a wingman from the side works too.
#You may choose any aircraft. Fly the one you fly best.
#Shoot down every enemy, then leave at an edge of the battlefield to end the training.
TUTO7]
[TEST0 Attack on Pearl Harbor
#Early morning, 7 December 1941.
#The first wave, launched from the carrier force, has reached Oahu.
#The targets are the fleet at anchor in Pearl Harbor, the airfields and the installations ashore.
#The Val dive bombers go for the ships at anchor.
#The fighters take control of the air and strafe the ground as well.
#Enemy fighters and bombers stand wing to wing on the airfields.
#Strafe them and destroy them one by one.
#Destroy 80% of the ships at anchor, the installations and the aircraft, and the operation succeeds.
#Surprise depends on this one blow. All aircraft, attack!
TEST0]
[TEST1 Guadalcanal Landings
#To take Guadalcanal back, a convoy has come into the anchorage.
#It carries an army tank unit that is to land.
#Your task is to guard the convoy and cover the tanks from the air once they are ashore.
#Enemy tanks and a headquarters are waiting on the island.
#Enemy dive bombers will go for the convoy. Drive them off first.
#Before long, fighters will come up from the enemy airfield too. Stay alert.
#Wipe out the enemy ground forces and headquarters and you win,
#as long as at least one friendly vehicle is left.
#If the whole convoy is sunk, or the ground forces are wiped out after landing, you lose.
TEST1]
[TEST2 Battle of the Santa Cruz Islands
#October 1942, off the Santa Cruz Islands.
#The Japanese and American carrier forces are about to clash.
#Head for the enemy carriers with the friendly strike.
#Our own carriers, your way home, are the targets of the enemy's strike.
#Intercept the enemy dive bombers, or attack the enemy carriers?
#Which comes first is up to you.
#After 25 seconds the enemy's second strike takes off.
#After 40 seconds our own second strike takes off.
#After 90 seconds the enemy carrier force starts to leave the battle.
#Sink every enemy carrier before they get away.
#If all our carriers are sunk, you lose.
TEST2]
[TEST3 Air Defence of Truk
#A great enemy formation is closing on the anchorage at Truk.
#B-17 bombers are coming, with fighters to escort them,
#and aircraft from enemy carriers will join the attack.
#Our aim is to keep the ships at anchor and the headquarters safe.
#Interceptors are scrambling from the airfield. You are one of them.
#Friendly bombers follow after 20 seconds, and fighters come to help after 50.
#The enemy attacks in three waves.
#Land to refill fuel and ammunition. Do not forget to.
#If a ship at anchor or the headquarters is still there when the raid is over, you win.
TEST3]
[TEST4 Zuikaku Fights On
#October 1944, off Cape Engano.
#Enemy carrier aircraft swarm over the carrier force sent out as a decoy.
#Only a handful of Zeros are left to protect the remaining carriers.
#The enemy dive bombers come from both sides at once.
#Shoot down first the bombers that close on the carriers.
#The enemy attacks three times. Keep at least one carrier afloat to the end.
#Land on a deck to refill ammunition and fuel,
#while the deck is still in one piece.
TEST4]
[TEST5 Defence of the Home Islands
#Winter 1944. The B-29 formations have appeared over the home islands at last.
#Flying high, the superfortresses are hard to catch for an ordinary fighter.
#Strike from above before they can start bombing.
#Watch out for the escorting P-51s.
#Keep your eyes only on the bombers and they will get on your tail.
#After 30 seconds the navy's interceptors go up, after 60 the army's second wave.
#If 80% of our units, the city included, are destroyed, the operation fails.
TEST5]
[TEST6 Dunkirk Evacuation
#May 1940, Dunkirk, in the north of France.
#The evacuation of the troops trapped on the beaches has begun.
#Guard the convoys and the retreating French troops against the Luftwaffe.
#The Stuka dive bombers are the greatest danger. Shoot them down on sight.
#The convoys leave the harbour in three groups. The third and last matters most.
#Reinforcements from England arrive after 60 seconds. Hold on until then.
#If the French troops or the third convoy are wiped out,
#or you lose half of your own units, the operation fails.
TEST6]
[TEST7 Battle of Britain
#Summer 1940, the south of England.
#A great Luftwaffe formation has crossed the Channel.
#It is after the radar stations on the coast and our fighters' headquarters.
#Without its radar the country's air defence would be blind.
#Meet the Heinkel bombers first.
#Mind the escorting Messerschmitts too.
#Our interceptors take off in four waves, one after another.
#Drive off every enemy fighter and bomber and you win.
#Lose the headquarters and every radar station and you lose.
TEST7]
[TEST8 Battle of Midway
#June 1942, Midway Island.
#The Japanese carrier force is closing on the island.
#Our fighters take off from the island's airfield to intercept.
#The enemy dive bombers are after the island's headquarters. Stop them first.
#After 30 seconds our strike takes off for the enemy carriers.
#After 80 seconds a second strike, launched from our carriers, is due to arrive.
#Sink every enemy carrier and drive off all enemy aircraft to win.
#Lose the island's headquarters and you lose.
TEST8]
[TEST9 Raid on Kure Harbour
#July 1945, the naval base of Kure in Japan.
#Enemy carriers and transports lie at anchor in the harbour. Strike them all at once.
#Our fighter-bombers go in first; navy aircraft arrive 20 seconds later.
#Interceptors will come up one after another from the enemy airfield.
#Word is that an elite fighter unit will appear near the end. Stay on your guard.
#Destroy 80% of the enemy and drive off every interceptor and the raid succeeds.
#If more than half of our aircraft do not come back, it fails.
TEST9]
[TEST11 The Last of the Luftwaffe
#Spring 1945, over Berlin.
#A great crowd of Allied bombers is coming on.
#All we have left are a few jet fighters and new types.
#Not one bomber may get away. Shoot them all down.
#The speed of the Me 262 can leave the escorts behind and reach the bombers.
#After 35 seconds British fighters and bombers join in.
#Rocket fighters take off after 45 seconds, and help arrives after 70.
#On the ground, our tanks are fighting the enemy army as it advances.
TEST11]
[TEST12 All Ships into Leyte Gulf!
#What if, on that day, the fleet had not turned back?
#The battleships and their surface fleet have broken into Leyte Gulf at last.
#Our fighters are to guard the sky over the fleet and hit the enemy in the gulf.
#Enemy carrier aircraft and the fighters and bombers of the airfields ashore go for the fleet.
#After 85 seconds the enemy battleships sortie from the far end of the gulf.
#Destroy every enemy ship, the headquarters and the ground forces and you win.
#If our whole fleet is destroyed, you lose.
TEST12]
[TEST13 Home Defence, October 1945
#October 1945. The war goes on.
#The raids on the home islands grow heavier every day.
#Today's interceptors include the J7W Shinden prototype.
#After 25 seconds the Shusui rocket fighters take off as well.
#Besides the great B-29 formations, the enemy brings the new F8F fighters.
#Defend the city through four waves of raids.
#If 80% of our units, the city included, are destroyed, the operation fails.
TEST13]
[TEST14 Last Stand at Kujukuri Beach
#What if the last battle had been fought on Japanese soil?
#Allied landing forces pour onto Kujukuri Beach.
#You take off from a carrier to cover the landing from the air.
#Enemy tanks and guns wait on the shore.
#Interceptors will come up one after another from the airfields.
#Be ready for rocket fighters and for Ki-67 Hiryu bombers striking back.
#Destroy the enemy headquarters, bombers and ground forces and you win.
#If our carriers or the landing forces are wiped out, you lose.
TEST14]
)BRIEF";

}  // namespace orv::gen
