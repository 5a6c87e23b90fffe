#!/usr/bin/env bash
# Draws the pictures of the picture guide (IMG-00 to IMG-07 and IMG-11) and the two
# pictures of the main menu (IMG-M1, the instrument with its electrodes, and IMG-M2,
# an EEG trace with its spectrum) with ImageMagick's convert and writes them as JPEG
# files beside this script.
#   assets/images/make-guide-images.sh [OUTPUT_DIR]
# The installation copies them to <root>/IMAGES.
set -euo pipefail
out=${1:-$(cd "$(dirname "$0")" && pwd)}
mkdir -p "$out"
command -v convert > /dev/null || { echo "ImageMagick's convert is needed (Debian package imagemagick)."; exit 1; }

W=640
H=456
FONT=DejaVu-Sans
BOLD=DejaVu-Sans-Bold

# Each picture is built up in D, the list of drawing arguments for convert; the
# helpers below append to it.
D=()
draw() { D+=("$@"); }

# picture NAME CAPTION: a light background, the drawing of D, and the caption on a
# band at the bottom; D starts empty again.
picture() {
  local name=$1 caption=$2
  convert -size ${W}x${H} gradient:'#FFFFFF'-'#DDE6F0' \
    "${D[@]}" \
    -stroke none -fill '#1F3A5F' -draw "rectangle 0,$((H - 44)) $W,$H" \
    -font "$BOLD" -pointsize 16 -fill white -gravity south -annotate +0+12 "$caption" -gravity northwest \
    -strip -interlace none -sampling-factor 2x2 -quality 82 "$out/$name"
  echo "$out/$name: $(wc -c < "$out/$name") bytes"
  D=()
}

# A 9-pin D connector seen from the front at (x, y), male (pins) or female (holes).
dsub() {
  local x=$1 y=$2 kind=$3
  D+=(-stroke '#5A5A5A' -strokewidth 2 -fill '#C8CCD2'
    -draw "roundrectangle $((x - 20)),$((y - 8)) $((x + 200)),$((y + 82)) 6,6"
    -fill '#8A9099' -draw "circle $((x - 2)),$((y + 37)) $((x + 8)),$((y + 37))"
    -draw "circle $((x + 182)),$((y + 37)) $((x + 192)),$((y + 37))"
    -fill '#2B2E33' -draw "polygon $((x + 18)),$((y + 8)) $((x + 162)),$((y + 8)) $((x + 150)),$((y + 66)) $((x + 30)),$((y + 66))")
  local fill='#E8C15A'
  [ "$kind" = female ] && fill='#111111'
  D+=(-stroke '#777777' -strokewidth 1 -fill "$fill")
  local i
  for i in 0 1 2 3 4; do
    local cx=$((x + 40 + i * 25))
    D+=(-draw "circle $cx,$((y + 25)) $((cx + 6)),$((y + 25))")
  done
  for i in 0 1 2 3; do
    local cx=$((x + 52 + i * 25))
    D+=(-draw "circle $cx,$((y + 50)) $((cx + 6)),$((y + 50))")
  done
}

# The instrument: a small grey box with its name, at (x, y).
instrument() {
  local x=$1 y=$2
  draw -stroke '#404040' -strokewidth 2 -fill '#B8BEC6' \
    -draw "roundrectangle $x,$y $((x + 150)),$((y + 95)) 10,10" \
    -fill '#CFF3F3' -draw "rectangle $((x + 15)),$((y + 15)) $((x + 135)),$((y + 45))" \
    -stroke none -font "$BOLD" -pointsize 16 -fill '#000080' -annotate +$((x + 28))+$((y + 37)) VELQUOR \
    -fill '#404040' -draw "circle $((x + 30)),$((y + 72)) $((x + 38)),$((y + 72))" \
    -fill '#3CB043' -draw "circle $((x + 120)),$((y + 72)) $((x + 125)),$((y + 72))"
}

# The headband, seen flat from the front, with its two silver electrodes, at height y.
band() {
  local y=$1
  draw -stroke '#101830' -strokewidth 2 -fill '#26324F' \
    -draw "roundrectangle 40,$y 600,$((y + 60)) 28,28" \
    -fill '#5B6680' -draw "roundrectangle 40,$y 130,$((y + 60)) 28,28" \
    -stroke '#6E6E6E' -strokewidth 3 -fill '#D9DDE2' \
    -draw "circle 250,$((y + 30)) 272,$((y + 30))" -draw "circle 390,$((y + 30)) 412,$((y + 30))" \
    -stroke none -fill '#F7F9FB' -draw "circle 244,$((y + 24)) 250,$((y + 24))" \
    -draw "circle 384,$((y + 24)) 390,$((y + 24))"
}

label() {  # label X Y TEXT [SIZE]
  draw -stroke none -font "$FONT" -pointsize "${4:-15}" -fill '#1F3A5F' -annotate +"$1"+"$2" "$3"
}

arrow() {  # arrow X1 Y1 X2 Y2: a line with its head at (X2, Y2)
  local x1=$1 y1=$2 x2=$3 y2=$4
  local dx=$((x2 - x1)) dy=$((y2 - y1))
  local len ux uy p
  len=$(awk -v a=$dx -v b=$dy 'BEGIN { printf "%d", sqrt(a * a + b * b) }')
  ux=$(awk -v a=$dx -v l="$len" 'BEGIN { printf "%.3f", a / l }')
  uy=$(awk -v b=$dy -v l="$len" 'BEGIN { printf "%.3f", b / l }')
  p=$(awk -v x=$x2 -v y=$y2 -v ux="$ux" -v uy="$uy" 'BEGIN {
    bx = x - 14 * ux; by = y - 14 * uy
    printf "%d,%d %d,%d %d,%d", x, y, bx - 7 * uy, by + 7 * ux, bx + 7 * uy, by - 7 * ux }')
  draw -stroke '#C0392B' -strokewidth 3 -draw "line $x1,$y1 $x2,$y2" \
    -strokewidth 1 -fill '#C0392B' -draw "polygon $p"
}


# An ear clip at (x, y), its two jaws open towards the right.
clip() {
  local x=$1 y=$2
  draw -stroke '#303030' -strokewidth 2 -fill '#9AA0A8' \
    -draw "polygon $x,$((y - 8)) $((x + 60)),$((y - 22)) $((x + 62)),$((y - 10)) $((x + 6)),$((y + 2))" \
    -draw "polygon $x,$((y + 8)) $((x + 60)),$((y + 22)) $((x + 62)),$((y + 10)) $((x + 6)),$((y - 2))" \
    -fill '#D9DDE2' -draw "circle $((x + 56)),$((y - 14)) $((x + 62)),$((y - 14))" \
    -draw "circle $((x + 56)),$((y + 14)) $((x + 62)),$((y + 14))" \
    -fill '#404040' -draw "circle $x,$y $((x + 5)),$y"
}

# An adhesive electrode with its snap at (x, y).
adhesive() {
  local x=$1 y=$2
  draw -stroke '#404040' -strokewidth 2 -fill '#FFFFFF' -draw "circle $x,$y $((x + 30)),$y" \
    -fill '#9AA0A8' -draw "circle $x,$y $((x + 8)),$y"
}

# A snap clip at the end of a lead, at (x, y).
snap() {
  draw -stroke '#404040' -strokewidth 2 -fill '#9AA0A8' -draw "circle $1,$2 $(($1 + 10)),$2"
}

# The band's cable to the instrument, from the band's middle at height y.
band_cable() {
  local y=$1
  draw -stroke '#202020' -strokewidth 5 -fill none -draw "path 'M 320,$y C 330,$((y + 50)) 600,$((y + 30)) 610,$((y + 108)) C 600,$((y + 30)) 330,$((y + 50)) 320,$y'" \
    -stroke '#303030' -strokewidth 2 -fill '#2F3338' -draw "roundrectangle 596,$((y + 108)) 626,$((y + 150)) 5,5"
  label 500 $((y + 172)) "Allo strumento"
}

lead() {  # lead X1 Y1 X2 Y2: a thin curved lead hanging from the band
  draw -stroke '#202020' -strokewidth 3 -fill none -draw "path 'M $1,$2 C $1,$(($2 + 80)) $3,$(($4 - 80)) $3,$4 C $3,$(($4 - 80)) $1,$(($2 + 80)) $1,$2'"
}

# Open curves (cables, leads) run forward and back along the same Bezier segment:
# convert would otherwise close them with a straight line when stroking.

# IMG-00: the title picture.
draw -stroke none -font "$BOLD" -pointsize 54 -fill '#000080' -annotate +190+80 VELQUOR \
  -font "$FONT" -pointsize 18 -fill '#C0392B' -annotate +235+112 "Guida per immagini"
instrument 60 200
draw -stroke '#202020' -strokewidth 3 -fill none -draw "path 'M 210,250 C 280,250 300,330 385,300 C 300,330 280,250 210,250'" \
  -stroke '#7A5230' -strokewidth 3 -fill '#F1C9A5' \
  -draw "ellipse 385,245 14,26 0,360" -draw "ellipse 555,245 14,26 0,360" -draw "ellipse 470,235 85,105 0,360" \
  -fill none -strokewidth 2 -draw "arc 425,220 455,240 20,160" -draw "arc 485,220 515,240 20,160" \
  -draw "arc 450,290 490,305 20,160" \
  -stroke '#101830' -fill '#26324F' \
  -draw "path 'M 388,173 C 420,155 520,155 552,173 L 555,201 C 520,185 420,185 385,201 Z'" \
  -stroke '#6E6E6E' -fill '#D9DDE2' -draw "circle 440,183 449,183" -draw "circle 500,183 509,183"
label 60 385 "EEG a 2 canali: lo strumento, il cavo, la fascia con gli elettrodi" 16
picture IMG-00.JPG "Istruzioni per l'uso dello strumento e dei sensori"

# IMG-01: the 9-pin serial port at the back of a desktop computer and the cable's plug.
draw -stroke '#303030' -strokewidth 2 -fill '#6B7079' -draw "rectangle 20,40 330,380" \
  -stroke '#565B63' -strokewidth 4 -draw "line 50,70 300,70" -draw "line 50,85 300,85" -draw "line 50,100 300,100" \
  -draw "line 50,340 300,340" -draw "line 50,355 300,355"
dsub 70 180 male
draw -stroke '#303030' -strokewidth 2 -fill '#C8CCD2' -draw "rectangle 395,185 415,275" \
  -fill '#2F3338' -draw "roundrectangle 415,160 485,300 8,8" \
  -stroke '#202020' -strokewidth 10 -fill none -draw "path 'M 485,230 C 550,230 550,340 630,340 C 550,340 550,230 485,230'"
draw -stroke none -font "$BOLD" -pointsize 16 -fill '#FFFFFF' -annotate +60+160 "Porta seriale (9 pin)"
label 420 125 "Cavo del Velquor" 16
arrow 470 135 450 158
picture IMG-01.JPG "La porta seriale a 9 pin sul retro del PC"

# IMG-02: a laptop, the USB-serial converter and the instrument.
draw -stroke '#303030' -strokewidth 2 -fill '#454B55' -draw "rectangle 40,90 230,230" \
  -fill '#8FB8DE' -draw "rectangle 52,102 218,218" \
  -fill '#5D636D' -draw "polygon 30,235 240,235 260,275 10,275" \
  -fill '#111111' -draw "rectangle 240,248 252,260" \
  -fill '#C8CCD2' -draw "rectangle 262,244 292,264" -fill '#DADDE2' -draw "roundrectangle 292,238 322,270 4,4" \
  -stroke '#202020' -strokewidth 6 -fill none -draw "path 'M 322,254 C 360,254 350,330 380,330 C 350,330 360,254 322,254'" \
  -stroke '#303030' -strokewidth 2 -fill '#DADDE2' -draw "roundrectangle 380,310 440,350 6,6" \
  -fill '#C8CCD2' -draw "rectangle 440,318 456,342" \
  -stroke '#202020' -strokewidth 4 -fill none -draw "path 'M 456,330 C 520,330 540,280 545,236 C 540,280 520,330 456,330'"
instrument 470 140
label 255 300 "USB" 16
label 330 380 "Convertitore USB-Seriale" 16
label 490 125 "Strumento" 16
picture IMG-02.JPG "Il convertitore USB-Seriale collega il portatile allo strumento"

# IMG-03: the USB plug in the side of a laptop, close up.
draw -stroke '#303030' -strokewidth 3 -fill '#5D636D' -draw "rectangle 20,120 360,330" \
  -fill '#4A4F57' -draw "rectangle 20,120 360,150" \
  -fill '#111111' -draw "rectangle 330,180 360,220" -draw "rectangle 330,250 360,290" \
  -fill '#3A7BD5' -draw "rectangle 334,256 360,262" \
  -strokewidth 2 -fill '#C8CCD2' -draw "rectangle 350,184 400,216" \
  -fill '#DADDE2' -draw "roundrectangle 400,176 470,224 8,8" \
  -stroke '#202020' -strokewidth 9 -fill none -draw "path 'M 470,200 C 560,200 540,340 630,340 C 540,340 560,200 470,200'"
label 110 240 "Computer" 22
label 430 140 "Porta USB" 16
arrow 450 148 385 180
label 40 385 "I driver del convertitore sono sul CD di installazione" 15
picture IMG-03.JPG "Il cavo USB-Seriale inserito in una porta USB del computer"

# IMG-04: a laptop supply whose plug has the earth pin, and one without it.
draw -stroke '#101010' -strokewidth 2 -fill '#2A2A2A' -draw "roundrectangle 30,170 170,250 12,12" \
  -strokewidth 6 -fill none -draw "path 'M 170,210 C 220,210 210,150 250,150 C 210,150 220,210 170,210'" \
  -stroke '#303030' -strokewidth 2 -fill '#ECECEC' -draw "circle 310,150 372,150" \
  -fill '#B9B9B9' -draw "rectangle 266,144 288,156" -draw "rectangle 332,144 354,156" \
  -fill '#3CB043' -draw "rectangle 299,144 321,156" \
  -fill '#ECECEC' -draw "circle 520,150 570,150" \
  -fill '#B9B9B9' -draw "rectangle 490,144 508,156" -draw "rectangle 532,144 550,156" \
  -stroke '#C0392B' -strokewidth 6 -draw "line 470,100 570,200" -draw "line 570,100 470,200"
label 220 285 "Spinotto centrale = TERRA" 16
arrow 310 265 310 165
label 460 245 "Senza terra:" 16
label 460 268 "solo a BATTERIA!" 16
label 40 350 "Con la terra: niente disturbo a 50 Hz e piu' sicurezza" 15
picture IMG-04.JPG "Alimentatore con presa di terra, o PC solo a BATTERIA"

# IMG-05: the band with two silver electrodes and two leads with snap clips.
band 90
band_cable 150
lead 300 150 170 288
lead 340 150 470 288
snap 170 298
snap 470 298
adhesive 90 350
adhesive 545 385
label 190 75 "Elettrodi frontali d'argento" 16
label 185 330 "Attacchi a clip" 15
label 30 400 "Elettrodi autoadesivi" 15
picture IMG-05.JPG "La fascia EEG: due elettrodi d'argento e cavetti con clip"

# IMG-11: the second band, whose leads end in ear clips.
band 90
band_cable 150
lead 300 150 140 300
lead 340 150 420 300
clip 140 300
clip 420 300
label 190 75 "Elettrodi frontali d'argento" 16
label 110 355 "Pinzette per le orecchie" 16
label 110 385 "Coprire tutti gli elettrodi con gel conduttore" 15
picture IMG-11.JPG "Secondo tipo di fascia: elettrodi a pinzetta per le orecchie"

# IMG-06: gel on the two electrodes; an adhesive electrode goes on each clip.
band 110
draw -stroke '#4A90C2' -strokewidth 2 -fill '#A9D6F5' \
  -draw "ellipse 250,136 16,10 0,360" -draw "ellipse 390,136 16,10 0,360" \
  -stroke '#303030' -fill '#F0F0F0' -draw "polygon 430,40 530,20 535,44 435,64" \
  -fill '#4A90C2' -draw "polygon 410,46 430,40 435,64 415,68" -draw "rectangle 535,18 552,46" \
  -stroke '#4A90C2' -fill '#A9D6F5' -draw "ellipse 404,88 5,9 0,360"
lead 300 170 200 300
lead 340 170 440 300
snap 200 308
snap 440 308
adhesive 120 370
adhesive 520 370
arrow 155 360 190 325
arrow 485 360 450 325
label 450 95 "Gel conduttore" 16
label 220 405 "Pulire la fascia dopo l'uso" 15
picture IMG-06.JPG "Gel sopra i due elettrodi, poi gli elettrodi autoadesivi sulle clip"

# IMG-07: the band around the head, adhesive electrodes behind the ears.
draw -stroke '#7A5230' -strokewidth 3 -fill '#F1C9A5' \
  -draw "rectangle 290,340 350,410" \
  -draw "ellipse 213,225 18,34 0,360" -draw "ellipse 427,225 18,34 0,360" -draw "ellipse 320,215 105,135 0,360" \
  -fill none -strokewidth 2 -draw "arc 265,205 305,225 20,160" -draw "arc 335,205 375,225 20,160" \
  -draw "line 320,230 312,262" -draw "line 312,262 326,262" -draw "arc 295,285 345,305 20,160" \
  -stroke '#101830' -fill '#26324F' \
  -draw "path 'M 212,140 C 260,110 380,110 428,140 L 430,175 C 380,150 260,150 210,175 Z'" \
  -stroke '#6E6E6E' -fill '#D9DDE2' -draw "circle 280,145 291,145" -draw "circle 360,145 371,145" \
  -stroke '#404040' -fill '#FFFFFF' -draw "circle 190,262 200,262" -draw "circle 450,262 460,262" \
  -stroke '#202020' -strokewidth 3 -fill none \
  -draw "path 'M 190,272 C 185,330 250,360 300,408 C 250,360 185,330 190,272'" -draw "path 'M 450,272 C 455,330 390,360 340,408 C 390,360 455,330 450,272'"
label 470 110 "Fascia con elettrodi" 15
label 470 130 "frontali" 15
arrow 465 120 375 143
label 475 300 "Elettrodi dietro" 15
label 475 320 "le orecchie" 15
arrow 490 285 463 266
label 30 80 "Occhi chiusi," 15
label 30 100 "restare fermi" 15
picture IMG-07.JPG "La fascia attorno alla testa, elettrodi dietro le orecchie"

# menu_picture NAME WIDTH HEIGHT: the drawing of D on a light background, no caption,
# in the proportions of the menu's picture box; D starts empty again.
menu_picture() {
  local name=$1 w=$2 h=$3
  convert -size ${w}x${h} gradient:'#FFFFFF'-'#DDE6F0' "${D[@]}" \
    -strip -interlace none -sampling-factor 2x2 -quality 82 "$out/$name"
  echo "$out/$name: $(wc -c < "$out/$name") bytes"
  D=()
}

# IMG-M1: the instrument, its two frontal electrodes on the band and the two behind the ears.
draw -stroke '#2E3B4E' -strokewidth 3 -fill '#E8ECF2' -draw "roundrectangle 60,250 300,410 14,14" \
  -fill '#1F3A5F' -draw "roundrectangle 80,270 200,320 6,6" \
  -stroke none -fill '#7CFC9A' -draw "path 'M 88,300 L 100,290 L 112,305 L 124,282 L 136,300 L 150,292 L 164,302 L 178,288 L 192,298'" \
  -stroke '#2E3B4E' -strokewidth 2 -fill '#C0392B' -draw "circle 240,290 250,290" -fill '#27AE60' -draw "circle 275,290 285,290" \
  -fill '#D0D5DC' -draw "roundrectangle 80,340 140,390 6,6" -draw "roundrectangle 160,340 220,390 6,6" \
  -stroke '#303030' -strokewidth 4 -fill none \
  -draw "path 'M 300,300 C 360,300 330,120 300,110'" -draw "path 'M 300,320 C 390,320 380,130 370,110'" \
  -draw "path 'M 300,350 C 420,360 400,220 395,200'" -draw "path 'M 300,370 C 430,390 300,220 270,200'" \
  -stroke '#101830' -strokewidth 3 -fill '#26324F' -draw "roundrectangle 230,70 440,110 16,16" \
  -stroke '#6E6E6E' -fill '#D9DDE2' -draw "circle 300,100 316,100" -draw "circle 370,100 386,100" \
  -stroke '#404040' -fill '#FFFFFF' -draw "circle 270,200 284,200" -draw "circle 395,200 409,200" \
  -stroke none -fill '#1F3A5F' -font "$BOLD" -pointsize 22 -annotate +60+50 "VELQUOR" \
  -font "$FONT" -pointsize 15 -annotate +60+440 "2 canali EEG, 4 elettrodi"
menu_picture IMG-M1.JPG 456 448

# IMG-M2: two seconds of an alpha rhythm on the left, its amplitude spectrum on the right.
trace=$(awk 'BEGIN { srand(7); p = "M 30,120"; for (i = 0; i <= 400; i++) { t = i / 200;
  y = 120 - 38 * sin(2 * 3.14159 * 10 * t) * (0.6 + 0.4 * sin(2 * 3.14159 * 0.7 * t)) - 9 * sin(2 * 3.14159 * 3 * t) - 6 * (rand() - 0.5);
  p = p sprintf(" L %.1f,%.1f", 30 + i * 0.9, y) } print p }')
bars=()
for hz in $(seq 1 30); do
  amp=$(awk -v f="$hz" 'BEGIN { a = 14 * exp(-f / 6) + 150 * exp(-((f - 10) ^ 2) / 3) + 10; printf "%d", a }')
  x=$((440 + hz * 10))
  colour='#2E86C1'; [ "$hz" -le 3 ] && colour='#8E2A2A'; [ "$hz" -ge 4 ] && [ "$hz" -le 7 ] && colour='#E74C3C'
  [ "$hz" -ge 8 ] && [ "$hz" -le 13 ] && colour='#27AE60'
  bars+=(-fill "$colour" -draw "rectangle $x,$((230 - amp)) $((x + 7)),230")
done
draw -stroke '#9AA6B2' -strokewidth 1 -fill none -draw "line 30,210 390,210" -draw "line 30,30 30,210" \
  -draw "line 440,230 760,230" -draw "line 440,40 440,230" \
  -stroke '#1F3A5F' -strokewidth 2 -draw "path '$trace'" -stroke none "${bars[@]}" \
  -fill '#1F3A5F' -font "$BOLD" -pointsize 18 -annotate +30+260 "EEG: ritmo alfa" -annotate +600+60 "Spettro" \
  -font "$FONT" -pointsize 14 -annotate +26+232 "0" -annotate +110+232 "0.5" -annotate +206+232 "1" -annotate +290+232 "1.5" -annotate +380+232 "2 s" \
  -annotate +436+252 "0" -annotate +530+252 "10" -annotate +630+252 "20" -annotate +730+252 "30 Hz" -fill '#27AE60' -annotate +30+330 "Alfa 8-13 Hz" -fill '#E74C3C' -annotate +30+355 "Theta 4-7 Hz" -fill '#2E86C1' -annotate +30+380 "Beta 14-30 Hz"
menu_picture IMG-M2.JPG 786 450
