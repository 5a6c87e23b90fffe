<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it">
<context>
    <name>Commentary</name>
    <message>
        <source>Elevato</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Significativo</source>
        <translation>Significant</translation>
    </message>
    <message>
        <source>Medio</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Basso</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Sbilanciato sinistra</source>
        <translation>Unbalanced to the left</translation>
    </message>
    <message>
        <source>Leggerm. sbilanciato sinistra</source>
        <translation>Slightly unbalanced to the left</translation>
    </message>
    <message>
        <source>Equilibrio fra emisferi</source>
        <translation>Hemispheres in balance</translation>
    </message>
    <message>
        <source>Leggerm. sbilanciato destra</source>
        <translation>Slightly unbalanced to the right</translation>
    </message>
    <message>
        <source>Sbilanciato destra</source>
        <translation>Unbalanced to the right</translation>
    </message>
    <message>
        <source>Basso: possibile sintomo ansia/stress</source>
        <translation>Low: a possible sign of anxiety/stress</translation>
    </message>
    <message>
        <source>Leggermente basso</source>
        <translation>Slightly low</translation>
    </message>
    <message>
        <source>Normale</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Ottimo</source>
        <translation>Optimal</translation>
    </message>
    <message>
        <source>Molto basso: puo&apos; essere utile training Alfa.</source>
        <translation>Very low: Alpha training may help.</translation>
    </message>
    <message>
        <source> Commenti circa i segnali EEG registrati:</source>
        <translation> Comments on the recorded EEG signals:</translation>
    </message>
    <message>
        <source> Livello attuale Ansia = </source>
        <translation> Current anxiety level = </translation>
    </message>
    <message>
        <source> Bilanciamento fra gli emisferi = </source>
        <translation> Balance between the hemispheres = </translation>
    </message>
    <message>
        <source> Sincronia attivita&apos; fra gli emisferi = </source>
        <translation> Synchrony between the hemispheres = </translation>
    </message>
    <message>
        <source> Livello ritmo Alfa = </source>
        <translation> Alpha rhythm level = </translation>
    </message>
    <message>
        <source> Questi commenti sono basati  su una analisi statistica di tipo </source>
        <translation> These comments are based on a statistical analysis of an </translation>
    </message>
    <message>
        <source> sperimentale e non costituiscono in alcun modo un responso medico.</source>
        <translation> experimental kind, and they are in no way a medical opinion.</translation>
    </message>
</context>
<context>
    <name>PrintWindow</name>
    <message>
        <source>Accendere la stampante. Viene stampata l&apos;immagine attuale.</source>
        <translation>Switch the printer on. The window is printed as it is now.</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>Errore di stampa!<byte value="xd"/>Verificare la stampante.</source>
        <translation>Printing failed!<byte value="xd"/>Check the printer.</translation>
    </message>
    <message>
        <source>Nessuna stampante installata e impossibile salvare il file:<byte value="xd"/>%1</source>
        <translation>No printer is installed, and the file cannot be saved:<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Nessuna stampante installata.<byte value="xd"/>%1<byte value="xd"/>%2</source>
        <translation>No printer is installed.<byte value="xd"/>%1<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>L&apos;immagine e&apos; stata salvata nel file:</source>
        <translation>The image has been saved in the file:</translation>
    </message>
    <message>
        <source>Il testo e&apos; stato salvato nel file:</source>
        <translation>The text has been saved in the file:</translation>
    </message>
</context>
<context>
    <name>ReadError</name>
    <message>
        <source>oltre la fine del file (riga %1)</source>
        <translation>past the end of the file (line %1)</translation>
    </message>
    <message>
        <source>impossibile leggere il file: %1 (riga %2)</source>
        <translation>cannot read the file: %1 (line %2)</translation>
    </message>
    <message>
        <source>non e&apos; un numero: &quot;%1&quot; (riga %2)</source>
        <translation>not a number: &quot;%1&quot; (line %2)</translation>
    </message>
    <message>
        <source>numero fuori misura (riga %1)</source>
        <translation>number out of range (line %1)</translation>
    </message>
    <message>
        <source>versione sconosciuta &quot;%1&quot; (riga %2)</source>
        <translation>unknown version &quot;%1&quot; (line %2)</translation>
    </message>
    <message>
        <source>versione errata &quot;%1&quot; (riga %2)</source>
        <translation>wrong version &quot;%1&quot; (line %2)</translation>
    </message>
    <message>
        <source>numero di blocchi o di note errato (riga %1)</source>
        <translation>wrong block or note count (line %1)</translation>
    </message>
    <message>
        <source>la nota %1 di %2 non e&apos; su una riga sua (riga %3)</source>
        <translation>note %1 of %2 is not a note line (line %3)</translation>
    </message>
    <message>
        <source>%1 (riga %2)</source>
        <translation>%1 (line %2)</translation>
    </message>
</context>
<context>
    <name>velqor::AcquisitionCore</name>
    <message>
        <source>Nome di file troppo lungo!<byte value="xd"/>Scrivere un nome piu&apos; breve.</source>
        <translation>File name too long!<byte value="xd"/>Type a shorter name.</translation>
    </message>
    <message>
        <source>Nome di file non valido!<byte value="xd"/>Scrivere solo un nome, senza cartelle.</source>
        <translation>File name not valid!<byte value="xd"/>Type a name only, without folders.</translation>
    </message>
    <message>
        <source>Errore interno del programma:<byte value="xd"/></source>
        <translation>Internal error of the program:<byte value="xd"/></translation>
    </message>
</context>
<context>
    <name>velqor::CourseChart</name>
    <message>
        <source>Valore medio e premiato per seduta di feedback</source>
        <translation>Mean value and share rewarded per feedback session</translation>
    </message>
    <message>
        <source>Valore medio (scala a sinistra)</source>
        <translation>Mean value (left scale)</translation>
    </message>
    <message>
        <source>Premiato (scala a destra)</source>
        <translation>Rewarded (right scale)</translation>
    </message>
    <message>
        <source>Nessuna seduta di feedback</source>
        <translation>No feedback session</translation>
    </message>
    <message>
        <source>Valutazioni rispetto alla prima seduta</source>
        <translation>Ratings against the first session</translation>
    </message>
    <message>
        <source>Nessuna valutazione</source>
        <translation>No ratings</translation>
    </message>
</context>
<context>
    <name>velqor::CourseProgress</name>
    <message>
        <source>Analisi EEG</source>
        <translation>EEG analysis</translation>
    </message>
    <message>
        <source>Neuro Feedback</source>
        <translation>Neurofeedback</translation>
    </message>
    <message>
        <source>Lunga registrazione</source>
        <translation>Long recording</translation>
    </message>
</context>
<context>
    <name>velqor::CourseWindow</name>
    <message>
        <source>Velquor - Percorso allievo</source>
        <translation>Velquor - Trainee&apos;s course</translation>
    </message>
    <message>
        <source>Cerca allievo</source>
        <translation>Find trainee</translation>
    </message>
    <message>
        <source>Sedute</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Protocollo</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Durata</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Premiato</source>
        <translation>Rewarded</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Soglia</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Valutazioni per seduta (0-10)</source>
        <translation>Ratings per session (0-10)</translation>
    </message>
    <message>
        <source>Apri seduta</source>
        <translation>Open session</translation>
    </message>
    <message>
        <source>Valutazioni</source>
        <translation>Ratings</translation>
    </message>
    <message>
        <source>Rapporto PDF</source>
        <translation>PDF report</translation>
    </message>
    <message>
        <source>Uscita</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Il percorso degli allievi non si puo&apos; leggere:<byte value="xd"/></source>
        <translation>The trainees&apos; course record cannot be read:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Il percorso dell&apos;allievo non si puo&apos; leggere:<byte value="xd"/></source>
        <translation>The trainee&apos;s course cannot be read:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Scegliere prima una seduta.</source>
        <translation>Choose a session first.</translation>
    </message>
    <message>
        <source>Il file della seduta non c&apos;e&apos; piu&apos;:<byte value="xd"/></source>
        <translation>The session&apos;s file is no longer there:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Scegliere prima un allievo.</source>
        <translation>Choose a trainee first.</translation>
    </message>
    <message>
        <source>Il rapporto non si puo&apos; scrivere:<byte value="xd"/></source>
        <translation>The report cannot be written:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Rapporto del percorso scritto:<byte value="xd"/></source>
        <translation>Course report written:<byte value="xd"/></translation>
    </message>
</context>
<context>
    <name>velqor::Form1</name>
    <message>
        <source>Velquor    -  2 canali EEG   V. 3.6    2015</source>
        <translation>Velquor    -  2-channel EEG   V. 3.6    2015</translation>
    </message>
    <message>
        <source>Analisi   EEG</source>
        <translation>EEG Analysis</translation>
    </message>
    <message>
        <source>Neuro Feedback</source>
        <translation>Neurofeedback</translation>
    </message>
    <message>
        <source> Lunga  Registrazione EEG  </source>
        <translation> Long EEG Recording </translation>
    </message>
    <message>
        <source>Test porta seriale</source>
        <translation>Serial port test</translation>
    </message>
    <message>
        <source>Manuali strumento</source>
        <translation>Instrument manuals</translation>
    </message>
    <message>
        <source>Immagini</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>END</source>
        <translation>END</translation>
    </message>
    <message>
        <source>Percorso allievo</source>
        <translation>Trainee&apos;s course</translation>
    </message>
    <message>
        <source>Registrazione,  display, analisi   e lettura dati  elettroencefalografici</source>
        <translation>Recording, display, analysis and review of EEG data</translation>
    </message>
    <message>
        <source>Programma di Neuro Feedback                 delle  Onde EEG</source>
        <translation>Neurofeedback training on the EEG waves</translation>
    </message>
    <message>
        <source>Registrazione EEG di lunga durata                     fino a 3 ore</source>
        <translation>Long EEG recording, up to 3 hours</translation>
    </message>
    <message>
        <source>Test di comunicazione fra lo strumento e la porta seriale  del computer.</source>
        <translation>Tests the link between the instrument and the computer&apos;s serial port.</translation>
    </message>
    <message>
        <source>Manuale strumento,  concetti e spiegazioni del biofeedback</source>
        <translation>Instrument manual, biofeedback concepts and explanations</translation>
    </message>
    <message>
        <source>Spiegazione per immagini dell&apos;uso e posizione degli elettrodi per EMG</source>
        <translation>Picture guide to using and placing the EMG electrodes</translation>
    </message>
    <message>
        <source> Menu&apos; di selezione </source>
        <translation> Main menu: </translation>
    </message>
    <message>
        <source> delle varie opzioni</source>
        <translation> choose an option</translation>
    </message>
    <message>
        <source>     Versione 3.6 </source>
        <translation>     Version 3.6 </translation>
    </message>
    <message>
        <source>     Gennaio 2021 </source>
        <translation>     January 2021 </translation>
    </message>
    <message>
        <source> VELQUOR  strumento a 2 canali elettroencefalografici (EEG),  per psicologia, benessere e svago.</source>
        <translation> VELQUOR  2-channel electroencephalography (EEG) instrument, for psychology, wellbeing and leisure.</translation>
    </message>
    <message>
        <source>Eseguire Test Porta Seriale!</source>
        <translation>Run the Serial Port Test!</translation>
    </message>
    <message>
        <source>File di installazione mancante o danneggiato:<byte value="xd"/>%1<byte value="xd"/>Eseguire Test Porta Seriale!</source>
        <translation>Installation file missing or damaged:<byte value="xd"/>%1<byte value="xd"/>Run the Serial Port Test!</translation>
    </message>
    <message>
        <source>Funzione non ancora disponibile in questa versione.</source>
        <translation>This function is not available in this version yet.</translation>
    </message>
    <message>
        <source>La lingua scelta non si puo&apos; registrare:<byte value="xd"/>%1<byte value="xd"/>%2</source>
        <translation>The language chosen cannot be recorded:<byte value="xd"/>%1<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>La lingua scelta vale dal prossimo avvio del programma.</source>
        <translation>The language chosen applies from the next start of the program.</translation>
    </message>
</context>
<context>
    <name>velqor::Form10</name>
    <message>
        <source>Alcune informazioni...</source>
        <translation>Some information...</translation>
    </message>
    <message>
        <source>Nella analisi EEG mediante la Trasformata di Fourier</source>
        <translation>In an EEG analysis by the Fourier transform</translation>
    </message>
    <message>
        <source>e&apos; mostrata la distribuzione delle varie frequenze cerebrali </source>
        <translation>the distribution of the brain&apos;s various frequencies is shown.</translation>
    </message>
    <message>
        <source>Sono normalmente presenti tutte le frequenze (da 1 a 30 Hz e oltre)</source>
        <translation>All frequencies are normally present (from 1 to 30 Hz and beyond)</translation>
    </message>
    <message>
        <source> ed il modo in cui si distribuiscono, dipende dallo stato di coscienza.</source>
        <translation> and the way they are distributed depends on the state of consciousness.</translation>
    </message>
    <message>
        <source>Tuttavia, in questa distribuzione, una parte consistente e&apos; dovuta</source>
        <translation>However, a large part of this distribution is due</translation>
    </message>
    <message>
        <source>solamente ad una attivita&apos; di base (o rumore di fondo) della attivita&apos;</source>
        <translation>merely to a base activity (or background noise) of the brain&apos;s</translation>
    </message>
    <message>
        <source>cerebrale, che non ha un particolare significato.</source>
        <translation>activity, which has no particular meaning.</translation>
    </message>
    <message>
        <source>Ha invece piu&apos; significato l&apos;attivita&apos; che eccede il rumore di fondo.</source>
        <translation>What means more is the activity over the background noise.</translation>
    </message>
    <message>
        <source>Questo programma consente di calcolare (approssimativamente) l&apos;attivita&apos;</source>
        <translation>This program can work out (approximately) the background</translation>
    </message>
    <message>
        <source>di fondo, e vedere cosi&apos; quali sono le frequenze che realmente eccedono </source>
        <translation>activity, and so show which frequencies really rise over</translation>
    </message>
    <message>
        <source>il rumore di fondo. Per esempio un vero stato Alfa eccede di almeno due</source>
        <translation>the background noise. For example, a true Alpha state is at least twice</translation>
    </message>
    <message>
        <source>volte l&apos;attivita&apos; di fondo (o attivita&apos; basale). </source>
        <translation>the background activity (or basal activity). </translation>
    </message>
    <message>
        <source>Lo stesso dicasi per altre bande di frequenze (Theta, Beta etc) e quindi</source>
        <translation>The same holds for the other frequency bands (Theta, Beta etc.), so</translation>
    </message>
    <message>
        <source>diventa piu&apos; facile ora capire dove realmente il cervello produce una</source>
        <translation>it is now easier to see where the brain really produces an</translation>
    </message>
    <message>
        <source>attivita&apos; significativa che determina lo stato di coscienza.</source>
        <translation>activity of meaning, one that sets the state of consciousness.</translation>
    </message>
</context>
<context>
    <name>velqor::Form2</name>
    <message>
        <source>Velquor - EEG Analysis 2 channels -  version Nov.2021</source>
        <translation>Velquor - EEG Analysis, 2 channels - version Nov. 2021</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Filtro 50 Hz</source>
        <translation>50 Hz filter</translation>
    </message>
    <message>
        <source>Filtro  eliminazione  autom. artefatti</source>
        <translation>Automatic artefact removal filter</translation>
    </message>
    <message>
        <source>Valori medi</source>
        <translation>Mean values</translation>
    </message>
    <message>
        <source>Valori max</source>
        <translation>Max values</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Registra</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Artefatti</source>
        <translation>Artefacts</translation>
    </message>
    <message>
        <source>Annota</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Commento</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Apri File</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Informaz.</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Mostra curva rumore di fondo</source>
        <translation>Show background noise curve</translation>
    </message>
    <message>
        <source>Premere prima Stop!</source>
        <translation>Press Stop first!</translation>
    </message>
    <message>
        <source>Scrivere nome del file!</source>
        <translation>Type a file name!</translation>
    </message>
    <message>
        <source>Questo nome di file esiste gia&apos;!Cambiare nome!</source>
        <translation>This file name exists already! Choose another name!</translation>
    </message>
    <message>
        <source>Scrivere nome del soggetto!</source>
        <translation>Type the subject&apos;s name!</translation>
    </message>
    <message>
        <source>Artefatto!</source>
        <translation>Artefact!</translation>
    </message>
    <message>
        <source>Fine della registrazione!</source>
        <translation>End of the recording!</translation>
    </message>
    <message>
        <source>Registrazione Disattiva</source>
        <translation>Recording off</translation>
    </message>
    <message>
        <source>Totale=%1s</source>
        <translation>Total=%1s</translation>
    </message>
    <message>
        <source>Attenzione: per una Analisi affidabile <byte value="xd"/>occorrono almeno 7 minuti di dati eeg!<byte value="xd"/></source>
        <translation>Note: a reliable analysis <byte value="xd"/>needs at least 7 minutes of EEG data!<byte value="xd"/></translation>
    </message>
    <message>
        <source>Attendere..</source>
        <translation>Please wait..</translation>
    </message>
    <message>
        <source>Prima premere Stop..</source>
        <translation>Press Stop first..</translation>
    </message>
    <message>
        <source>Funzione attiva solo se si esclude<byte value="xd"/>la rimozione automatica artefatti</source>
        <translation>Available only when the automatic<byte value="xd"/>artefact removal is off</translation>
    </message>
    <message>
        <source>Modifica soglia degli artefatti: valore attuale=%1<byte value="xd"/>Introdurre il nuovo valore (minimo=70 massimo=130)<byte value="xd"/>Valore minimo= sono accettati solo dati buoni<byte value="xd"/>ma molti dati possono essere scartati.<byte value="xd"/>Valore max= sono accettati dati buoni e cattivi. Rischio!</source>
        <translation>Change the artefact threshold: current value=%1<byte value="xd"/>Type the new value (minimum=70 maximum=130)<byte value="xd"/>Minimum value= only good data are accepted,<byte value="xd"/>but many data may be discarded.<byte value="xd"/>Maximum value= good and bad data are accepted. Risky!</translation>
    </message>
    <message>
        <source>Artefacts</source>
        <translation>Artefacts</translation>
    </message>
    <message>
        <source>Solo su lettura file!</source>
        <translation>Only when a file is read!</translation>
    </message>
    <message>
        <source>EEG microvolts%1</source>
        <translation>EEG microvolts%1</translation>
    </message>
    <message>
        <source> Velocita&apos; display=%1</source>
        <translation> Display speed=%1</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>Coerenza </source>
        <translation>Coherence </translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>minuti</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Nome File</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Soggetto</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Data =%1</source>
        <translation>Date =%1</translation>
    </message>
    <message>
        <source>Tempo=</source>
        <translation>Time=</translation>
    </message>
    <message>
        <source>Velocita&apos; display=6</source>
        <translation>Display speed=6</translation>
    </message>
    <message>
        <source>Registrazione attiva</source>
        <translation>Recording on</translation>
    </message>
    <message>
        <source>Registrazione disattiva</source>
        <translation>Recording off</translation>
    </message>
    <message>
        <source> Eseguire questo programma in grafica 1024x768</source>
        <translation> Run this program at a resolution of 1024x768</translation>
    </message>
    <message>
        <source>Tempo=%1 secondi</source>
        <translation>Time=%1 seconds</translation>
    </message>
    <message>
        <source>Syncro = </source>
        <translation>Sync = </translation>
    </message>
    <message>
        <source>Valori numerici medi</source>
        <translation>Mean values</translation>
    </message>
    <message>
        <source>Valori numerici max</source>
        <translation>Max values</translation>
    </message>
    <message>
        <source>Delta(marrone)=</source>
        <translation>Delta(brown)=</translation>
    </message>
    <message>
        <source>Theta(rosso)=</source>
        <translation>Theta(red)=</translation>
    </message>
    <message>
        <source>Alfa(verde)=</source>
        <translation>Alpha(green)=</translation>
    </message>
    <message>
        <source>Beta(blu-viola)=</source>
        <translation>Beta(blue-violet)=</translation>
    </message>
    <message>
        <source>Delta=</source>
        <translation>Delta=</translation>
    </message>
    <message>
        <source>Theta=</source>
        <translation>Theta=</translation>
    </message>
    <message>
        <source>Alfa=</source>
        <translation>Alpha=</translation>
    </message>
    <message>
        <source>Beta=</source>
        <translation>Beta=</translation>
    </message>
    <message>
        <source>Syncro media= </source>
        <translation>Mean sync= </translation>
    </message>
    <message>
        <source>Syncro=</source>
        <translation>Sync=</translation>
    </message>
    <message>
        <source>=basso  </source>
        <translation>=low  </translation>
    </message>
    <message>
        <source>=medio  </source>
        <translation>=medium  </translation>
    </message>
    <message>
        <source>=alto!  </source>
        <translation>=high!  </translation>
    </message>
    <message>
        <source>     Disturbo a  50Hz
C 1%1C 2%2</source>
        <translation>     50 Hz interference
C 1%1C 2%2</translation>
    </message>
    <message>
        <source>Raggiunto il numero massimo di 60 note!</source>
        <translation>The most notes a run takes, 60, are written!</translation>
    </message>
    <message>
        <source>Scrivi una nota poi premi Invio</source>
        <translation>Type a note, then press Enter</translation>
    </message>
    <message>
        <source>Registrazione Attiva</source>
        <translation>Recording on</translation>
    </message>
    <message>
        <source>Stampa solo file registrati!</source>
        <translation>Only recorded files can be printed!</translation>
    </message>
    <message>
        <source>Impossibile creare il file temporaneo di registrazione!<byte value="xd"/>%1</source>
        <translation>The recording&apos;s temporary file cannot be made!<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Errore di scrittura della registrazione (disco pieno?)<byte value="xd"/>La registrazione e&apos; sospesa: i blocchi registrati finora sono conservati.<byte value="xd"/>%1</source>
        <translation>The recording cannot be written (is the disk full?)<byte value="xd"/>Recording is suspended: the blocks recorded so far are kept.<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Impossibile scrivere la registrazione %1<byte value="xd"/>I dati restano nel file %2<byte value="xd"/>%3</source>
        <translation>The recording %1 cannot be written<byte value="xd"/>The data stay in the file %2<byte value="xd"/>%3</translation>
    </message>
    <message>
        <source>Non letto: %1</source>
        <translation>Not read: %1</translation>
    </message>
    <message>
        <source>Trovata una registrazione interrotta:<byte value="xd"/>%1, %2, %3 blocco.<byte value="xd"/></source>
        <translation>Found a recording that was cut off:<byte value="xd"/>%1, %2, %3 block.<byte value="xd"/></translation>
    </message>
    <message>
        <source>Trovata una registrazione interrotta:<byte value="xd"/>%1, %2, %3 blocchi.<byte value="xd"/></source>
        <translation>Found a recording that was cut off:<byte value="xd"/>%1, %2, %3 blocks.<byte value="xd"/></translation>
    </message>
    <message>
        <source>Il file e&apos; bloccato da %1 (processo %2) sul computer %3 dal %4: da qui non si puo&apos; sapere se registra ancora.<byte value="xd"/></source>
        <translation>The file is locked by %1 (process %2) on the computer %3 since %4: from here there is no telling whether it still records.<byte value="xd"/></translation>
    </message>
    <message>
        <source>Conservarla come %1?</source>
        <translation>Keep it as %1?</translation>
    </message>
    <message>
        <source>Impossibile conservare la registrazione interrotta!<byte value="xd"/>%1</source>
        <translation>The recording that was cut off cannot be kept!<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Conservata in %1</source>
        <translation>Kept in %1</translation>
    </message>
    <message>
        <source>Impossibile leggere il file!<byte value="xd"/>%1</source>
        <translation>The file cannot be read!<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Prima premere Stop!</source>
        <translation>Press Stop first!</translation>
    </message>
    <message>
        <source> Attendere lettura file...</source>
        <translation> Reading the file, please wait...</translation>
    </message>
    <message>
        <source>Il file non e&apos; una registrazione leggibile:<byte value="xd"/>%1<byte value="xd"/>%2</source>
        <translation>The file is not a recording that can be read:<byte value="xd"/>%1<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>Data=%1</source>
        <translation>Date=%1</translation>
    </message>
    <message>
        <source> Nome file=%1</source>
        <translation> File name=%1</translation>
    </message>
    <message>
        <source> Nome soggetto=%1</source>
        <translation> Subject=%1</translation>
    </message>
    <message>
        <source> Data registrazione=%1</source>
        <translation> Recorded on=%1</translation>
    </message>
    <message>
        <source> Premere Display per cominciare la lettura del file...</source>
        <translation> Press Display to start reading the file...</translation>
    </message>
    <message>
        <source> Per iniziare a leggere da un punto qualsiasi usare lo slider in basso.</source>
        <translation> To start reading from any point, use the slider below.</translation>
    </message>
    <message>
        <source> E&apos; possibile inoltre selezionare col mouse un intervallo di dati qualsiasi</source>
        <translation> Any interval of the data can also be chosen with the mouse:</translation>
    </message>
    <message>
        <source> basta premere col mouse sul punto iniziale del grafico sotto, e rilasciare</source>
        <translation> press the mouse button on its start in the chart below, and release</translation>
    </message>
    <message>
        <source> sul punto finale, sono mostrati i dati quantitativi dell&apos;intervallo.</source>
        <translation> it on its end; the interval&apos;s figures are shown.</translation>
    </message>
    <message>
        <source>Il file e&apos; danneggiato: sono stati letti %1 blocchi.<byte value="xd"/>%2</source>
        <translation>The file is damaged: %1 blocks were read.<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>Prima aprire un file!</source>
        <translation>Open a file first!</translation>
    </message>
    <message>
        <source>Stop data...</source>
        <translation>Replay stopped...</translation>
    </message>
    <message>
        <source>Intervallo non valido</source>
        <translation>Invalid interval</translation>
    </message>
    <message>
        <source>Intervallo=%1s</source>
        <translation>Interval=%1s</translation>
    </message>
    <message>
        <source>Commento solo sulla media globale</source>
        <translation>Comments only on the whole record&apos;s mean</translation>
    </message>
</context>
<context>
    <name>velqor::Form3</name>
    <message>
        <source>Commenti sui dati  psicofisiologici</source>
        <translation>Comments on the psychophysiological data</translation>
    </message>
</context>
<context>
    <name>velqor::Form4</name>
    <message>
        <source>Velquor  - EEG Biofeedback</source>
        <translation>Velquor  - EEG Biofeedback</translation>
    </message>
    <message>
        <source><byte value="xd"/>pagina %1: %2 blocco</source>
        <translation><byte value="xd"/>page %1: %2 block</translation>
    </message>
    <message>
        <source><byte value="xd"/>pagina %1: %2 blocchi</source>
        <translation><byte value="xd"/>page %1: %2 blocks</translation>
    </message>
    <message>
        <source>Una seduta interrotta non ha registrato nel file %1:%2<byte value="xd"/>L&apos;EEG grezzo %3 li conserva, con i valori di feedback e la soglia di ogni blocco.</source>
        <translation>A session cut short did not record in the file %1:%2<byte value="xd"/>The raw EEG %3 keeps them, with the feedback values and the threshold of every block.</translation>
    </message>
    <message>
        <source>Scrivere il nome del file!</source>
        <translation>Type the file name!</translation>
    </message>
    <message>
        <source>Scrivere nome del soggetto!</source>
        <translation>Type the subject&apos;s name!</translation>
    </message>
    <message>
        <source>Questo nome di file esiste gia&apos;. Se non viene cambiato <byte value="xd"/>i nuovi dati saranno aggiunti in questo file.</source>
        <translation>This file name already exists. Unless it is changed, <byte value="xd"/>the new data will be added to this file.</translation>
    </message>
    <message>
        <source>Il file %1 e&apos; danneggiato alla riga %2 (pagine intere: %3).<byte value="xd"/>Si: i nuovi dati vanno nel nuovo file %4.<byte value="xd"/>No: i nuovi dati sono aggiunti in questo file, dopo il danno.<byte value="xd"/>Annulla: non si comincia.</source>
        <translation>The file %1 is damaged at line %2 (whole pages: %3).<byte value="xd"/>Yes: the new data go to the new file %4.<byte value="xd"/>No: the new data are added to this file, after the damage.<byte value="xd"/>Cancel: the session does not start.</translation>
    </message>
    <message>
        <source>Tempo=%1s   Iter=%2</source>
        <translation>Time=%1s   Iter=%2</translation>
    </message>
    <message>
        <source>Fine sessione!</source>
        <translation>End of session!</translation>
    </message>
    <message>
        <source>Prima premere Stop!</source>
        <translation>Press Stop first!</translation>
    </message>
    <message>
        <source>Ci sono pagine non registrate (disco pieno?).<byte value="xd"/>Chiudendo la finestra andranno perse. Chiudere comunque?</source>
        <translation>Some pages are not recorded (disk full?).<byte value="xd"/>Closing the window loses them. Close anyway?</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>minuti</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Data =</source>
        <translation>Date =</translation>
    </message>
    <message>
        <source>Tempo=</source>
        <translation>Time=</translation>
    </message>
    <message>
        <source>Registrazione Disattiva</source>
        <translation>Recording Off</translation>
    </message>
    <message>
        <source>Registrazione Attiva </source>
        <translation>Recording On </translation>
    </message>
    <message>
        <source>Soglia feedback=</source>
        <translation>Feedback threshold=</translation>
    </message>
    <message>
        <source> Disturbo a 50 Hz </source>
        <translation> 50 Hz interference </translation>
    </message>
    <message>
        <source> Normalmente il biofeedback EEG deve essere effettuato </source>
        <translation> EEG biofeedback is normally done </translation>
    </message>
    <message>
        <source> ad occhi chiusi, in condizioni di relax.</source>
        <translation> with the eyes closed, relaxed.</translation>
    </message>
    <message>
        <source> Premere Start per cominciare..</source>
        <translation> Press Start to begin..</translation>
    </message>
    <message>
        <source> Avviso: pulire la pelle con alcool dietro le orecchie</source>
        <translation> Note: clean the skin behind the ears with alcohol</translation>
    </message>
    <message>
        <source> prima di mettere i due elettrodi autoadesivi!.</source>
        <translation> before putting on the two self-adhesive electrodes!</translation>
    </message>
    <message>
        <source> Verificare ogni tanto che siano ben aderenti.</source>
        <translation> Check now and then that they stick well.</translation>
    </message>
    <message>
        <source>Premiati: pagina %1, ultimi 30 s %2</source>
        <translation>Rewarded: page %1, last 30 s %2</translation>
    </message>
    <message>
        <source>Inibizione %1-%2 Hz: %3</source>
        <translation>Inhibit %1-%2 Hz: %3</translation>
    </message>
    <message>
        <source> soglia %1</source>
        <translation> threshold %1</translation>
    </message>
    <message>
        <source> (baseline)</source>
        <translation> (baseline)</translation>
    </message>
    <message>
        <source>Premio trattenuto</source>
        <translation>Reward held back</translation>
    </message>
    <message>
        <source>basso</source>
        <translation>low</translation>
    </message>
    <message>
        <source>medio</source>
        <translation>medium</translation>
    </message>
    <message>
        <source>alto!</source>
        <translation>high!</translation>
    </message>
    <message>
        <source>Alfa=</source>
        <translation>Alpha=</translation>
    </message>
    <message>
        <source>Valori numerici max</source>
        <translation>Maximum values</translation>
    </message>
    <message>
        <source>Syncro fra emisferi= </source>
        <translation>Hemispheric sync= </translation>
    </message>
    <message>
        <source> Valore </source>
        <translation> Value </translation>
    </message>
    <message>
        <source>Soglia=</source>
        <translation>Threshold=</translation>
    </message>
    <message>
        <source> Il suono e&apos; fornito quando le onde EEG sono sopra alla soglia.</source>
        <translation> The sound plays while the EEG waves are above the threshold.</translation>
    </message>
    <message>
        <source> Il suono e&apos; fornito quando le onde EEG sono sotto alla soglia.</source>
        <translation> The sound plays while the EEG waves are below the threshold.</translation>
    </message>
    <message>
        <source>Scala EEG</source>
        <translation>EEG scale</translation>
    </message>
    <message>
        <source> microvolts</source>
        <translation> microvolts</translation>
    </message>
    <message>
        <source>Syncro media fra emisferi= </source>
        <translation>Mean hemispheric sync= </translation>
    </message>
    <message>
        <source>  Valore medio=</source>
        <translation>  Mean value=</translation>
    </message>
    <message>
        <source>1 pagina</source>
        <translation>1 page</translation>
    </message>
    <message>
        <source>%1 pagine</source>
        <translation>%1 pages</translation>
    </message>
    <message>
        <source>Errore di scrittura del file %1:<byte value="xd"/>%2<byte value="xd"/>Resta in memoria, non registrato: %3 (%4 blocchi).</source>
        <translation>The file %1 could not be written:<byte value="xd"/>%2<byte value="xd"/>Kept in memory, not recorded: %3 (%4 blocks).</translation>
    </message>
    <message>
        <source><byte value="xd"/>Liberare spazio sul disco: si riprova alla prossima pagina e allo Stop.</source>
        <translation><byte value="xd"/>Free some disk space: the write is tried again at the next page and at Stop.</translation>
    </message>
    <message>
        <source><byte value="xd"/>Liberare spazio sul disco e premere Riprova.<byte value="xd"/>Annulla: il programma termina e questi dati vanno persi.</source>
        <translation><byte value="xd"/>Free some disk space and press Retry.<byte value="xd"/>Cancel: the program ends and these data are lost.</translation>
    </message>
    <message>
        <source><byte value="xd"/>Liberare spazio sul disco e premere Riprova.<byte value="xd"/>Annulla: si riprova alla prossima pagina, allo Stop o all&apos;uscita.</source>
        <translation><byte value="xd"/>Free some disk space and press Retry.<byte value="xd"/>Cancel: the write is tried again at the next page, at Stop or on leaving.</translation>
    </message>
    <message>
        <source>Impossibile leggere il file!<byte value="xd"/></source>
        <translation>The file cannot be read!<byte value="xd"/></translation>
    </message>
    <message>
        <source>Letta 1 pagina</source>
        <translation>1 page read</translation>
    </message>
    <message>
        <source>Lette %1 pagine</source>
        <translation>%1 pages read</translation>
    </message>
    <message>
        <source>: il file e&apos; danneggiato alla riga %1.</source>
        <translation>: the file is damaged at line %1.</translation>
    </message>
    <message>
        <source>Non ci sono altre pagine!</source>
        <translation>There are no more pages!</translation>
    </message>
    <message>
        <source>Scrivere poi premere Invio</source>
        <translation>Type, then press Enter</translation>
    </message>
    <message>
        <source>Fare riferimento a Manuali- Biofeedback  per spiegazioni<byte value="xd"/>piu&apos; dettagliate sul funzionamento delle varie opzioni di <byte value="xd"/>feedback, incluso il feedback sperimentale vocale.</source>
        <translation>See Manuals - Biofeedback for a fuller account<byte value="xd"/>of how the feedback options work, <byte value="xd"/>the experimental spoken feedback included.</translation>
    </message>
    <message>
        <source>Controllo del volume non disponibile.</source>
        <translation>The volume control is not available.</translation>
    </message>
    <message>
        <source>Nome del File</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Nome del soggetto</source>
        <translation>Subject&apos;s name</translation>
    </message>
    <message>
        <source>Elimina automatic. artefatti </source>
        <translation>Remove artefacts automat. </translation>
    </message>
    <message>
        <source>Scala EEG 80 uV</source>
        <translation>EEG scale 80 uV</translation>
    </message>
    <message>
        <source>Soglia Automatica</source>
        <translation>Automatic Threshold</translation>
    </message>
    <message>
        <source>Soglia Manuale</source>
        <translation>Manual Threshold</translation>
    </message>
    <message>
        <source>Registra</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Annota</source>
        <translation>Annotate</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Informa</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Apri File</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>P. Avanti</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>P.Indietro</source>
        <translation>Prev. page</translation>
    </message>
    <message>
        <source>Uscita</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Suono sostituito da %1: %2</source>
        <translation>Sound replaced by %1: %2</translation>
    </message>
    <message>
        <source>Suono: in riproduzione</source>
        <translation>Sound: playing</translation>
    </message>
    <message>
        <source>Suono: fermo</source>
        <translation>Sound: stopped</translation>
    </message>
    <message>
        <source>Suono non riprodotto: </source>
        <translation>Sound not played: </translation>
    </message>
    <message>
        <source>Impostazioni dell&apos;ultima seduta di %1 (%2):<byte value="xd"/>protocollo %3</source>
        <translation>Settings of %1&apos;s last session (%2):<byte value="xd"/>protocol %3</translation>
    </message>
    <message>
        <source>, banda %1-%2 Hz</source>
        <translation>, band %1-%2 Hz</translation>
    </message>
    <message>
        <source>, soglia automatica</source>
        <translation>, automatic threshold</translation>
    </message>
    <message>
        <source>, soglia manuale</source>
        <translation>, manual threshold</translation>
    </message>
    <message>
        <source>, suoni 1 secondo </source>
        <translation>, 1-second sounds </translation>
    </message>
    <message>
        <source>, melodia </source>
        <translation>, melody </translation>
    </message>
    <message>
        <source>, CD musicale </source>
        <translation>, music CD </translation>
    </message>
    <message>
        <source>, suono sopra la soglia</source>
        <translation>, sound above the threshold</translation>
    </message>
    <message>
        <source>, suono sotto la soglia</source>
        <translation>, sound below the threshold</translation>
    </message>
    <message>
        <source>.<byte value="xd"/>Usarle per questa seduta?</source>
        <translation>.<byte value="xd"/>Use them for this session?</translation>
    </message>
    <message>
        <source>In una finestra</source>
        <translation>In a window</translation>
    </message>
    <message>
        <source>Schermo intero %1 (%2 x %3)</source>
        <translation>Full screen %1 (%2 x %3)</translation>
    </message>
    <message>
        <source>Schermo allievo</source>
        <translation>Trainee screen</translation>
    </message>
</context>
<context>
    <name>velqor::Form5</name>
    <message>
        <source>EEG Biofeedback selezioni</source>
        <translation>EEG Biofeedback settings</translation>
    </message>
    <message>
        <source>Selezione suoni feedback</source>
        <translation>Feedback sounds</translation>
    </message>
    <message>
        <source>Selezione soglia feedback</source>
        <translation>Feedback threshold</translation>
    </message>
    <message>
        <source>Freq. superiore</source>
        <translation>Upper freq.</translation>
    </message>
    <message>
        <source>Freq. inferiore</source>
        <translation>Lower freq.</translation>
    </message>
    <message>
        <source>Selezione frequenza superiore ed inferiore della banda EEG</source>
        <translation>Upper and lower frequency of the EEG band</translation>
    </message>
    <message>
        <source>Tipo di feedback sonoro</source>
        <translation>Kind of sound feedback</translation>
    </message>
    <message>
        <source>Suoni 1 secondo</source>
        <translation>1-second sounds</translation>
    </message>
    <message>
        <source>Melodia 120 secondi</source>
        <translation>120-second melody</translation>
    </message>
    <message>
        <source>CD musicale</source>
        <translation>Music CD</translation>
    </message>
    <message>
        <source>Suono sopra la soglia</source>
        <translation>Sound above the threshold</translation>
    </message>
    <message>
        <source>Suono sotto la soglia</source>
        <translation>Sound below the threshold</translation>
    </message>
    <message>
        <source>Uscita audio</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Prova suono</source>
        <translation>Test sound</translation>
    </message>
    <message>
        <source>Uscita</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Feedback immediato</source>
        <translation>Immediate feedback</translation>
    </message>
    <message>
        <source>Ogni blocco di EEG e&apos; analizzato appena arriva, non un secondo dopo</source>
        <translation>Each EEG block is analysed as soon as it arrives, not a second later</translation>
    </message>
    <message>
        <source>Uscita predefinita</source>
        <translation>Default output</translation>
    </message>
    <message>
        <source> (non disponibile)</source>
        <translation> (not available)</translation>
    </message>
    <message>
        <source>Suono non riprodotto: </source>
        <translation>Sound not played: </translation>
    </message>
    <message>
        <source>Suono non riprodotto: nessun suono scelto</source>
        <translation>Sound not played: no sound chosen</translation>
    </message>
    <message>
        <source>Mettere un disco CD musicale nel lettore<byte value="xd"/>poi se parte in automatico il programma<byte value="xd"/>CDPlayer di Windows, occorre chiuderlo.</source>
        <translation>Put a music CD in the drive;<byte value="xd"/>then, if the Windows CDPlayer program<byte value="xd"/>starts by itself, close it.</translation>
    </message>
    <message>
        <source>Nessun CD audio trovato: scegliere un brano della cartella da suonare</source>
        <translation>No audio CD found: choose a track of the folder to play</translation>
    </message>
    <message>
        <source>Brani audio</source>
        <translation>Audio tracks</translation>
    </message>
    <message>
        <source>Soglia per quota premiata e inibizioni</source>
        <translation>Threshold by share rewarded, and inhibits</translation>
    </message>
    <message>
        <source>Quota premiata</source>
        <translation>Share rewarded</translation>
    </message>
    <message>
        <source>Inibizione %1</source>
        <translation>Inhibit %1</translation>
    </message>
    <message>
        <source>Soglia da baseline al</source>
        <translation>From baseline at</translation>
    </message>
</context>
<context>
    <name>velqor::Form6</name>
    <message>
        <source>Premere Start per cercare di nuovo, End per chiudere.</source>
        <translation>Press Start to search again, End to close.</translation>
    </message>
    <message>
        <source>Velquor - Installation  File</source>
        <translation>Velquor - Installation  File</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Questo programma  effettua la ricerca  della</source>
        <translation>This program looks for the serial</translation>
    </message>
    <message>
        <source>porta di comunicazione seriale fra il vostro</source>
        <translation>communication port between your</translation>
    </message>
    <message>
        <source>computer ed  il  Velquor.</source>
        <translation>computer and the Velquor.</translation>
    </message>
    <message>
        <source>Collegate lo strumento alla  porta  seriale</source>
        <translation>Connect the instrument to the serial port</translation>
    </message>
    <message>
        <source>oppure alla porta USB tramite il necessario</source>
        <translation>or to a USB port through the</translation>
    </message>
    <message>
        <source>adattatore e senza inserire alcun sensore. </source>
        <translation>adapter, with no sensor plugged in. </translation>
    </message>
    <message>
        <source>Quindi premete START. </source>
        <translation>Then press START. </translation>
    </message>
    <message>
        <source>Verra&apos; creato un file di informazione.</source>
        <translation>An information file will be created.</translation>
    </message>
    <message>
        <source>Test Port n</source>
        <translation>Testing port </translation>
    </message>
    <message>
        <source>Attendere...</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>Porta %1 di %2</source>
        <translation>Port %1 of %2</translation>
    </message>
    <message>
        <source>Found OK port </source>
        <translation>Instrument found on port </translation>
    </message>
    <message>
        <source>None serial port usable!</source>
        <translation>No usable serial port found!</translation>
    </message>
    <message>
        <source>Please verify the connection between</source>
        <translation>Please check the connection between</translation>
    </message>
    <message>
        <source>the instrument and the computer.</source>
        <translation>the instrument and the computer.</translation>
    </message>
    <message>
        <source> Attendere circa 10 secondi...</source>
        <translation> Please wait about 10 seconds...</translation>
    </message>
    <message>
        <source>Channel=</source>
        <translation>Channel=</translation>
    </message>
    <message>
        <source> OK!   Press END</source>
        <translation> OK!   Press END</translation>
    </message>
</context>
<context>
    <name>velqor::Form7</name>
    <message>
        <source>La stampa del documento selezionato avviene mediante un noto </source>
        <translation>The selected document is printed with a well-known </translation>
    </message>
    <message>
        <source>programma di Windows di nome Wordpad.exe    Per leggere e stampare</source>
        <translation>Windows program, Wordpad.exe.    To read, print</translation>
    </message>
    <message>
        <source>e modificare il testo, si consigliano le seguenti opzioni di Wordpad:</source>
        <translation>and edit the text, these Wordpad settings are advised:</translation>
    </message>
    <message>
        <source>Visualizza --&gt; opzioni --&gt; Documento RTF --&gt; a capo automatico </source>
        <translation>View --&gt; Options --&gt; Rich Text --&gt; Wrap to window </translation>
    </message>
    <message>
        <source>File --&gt; Imposta pagina --&gt; margine sinistro=20, Destro=10</source>
        <translation>File --&gt; Page Setup --&gt; left margin=20, right=10</translation>
    </message>
    <message>
        <source>Margine  Superiore=20,  Inferiore=20</source>
        <translation>Top margin=20,  bottom=20</translation>
    </message>
    <message>
        <source>Verificare la stampa con File --&gt; Anteprima di stampa </source>
        <translation>Check the printout with File --&gt; Print Preview </translation>
    </message>
    <message>
        <source>Accendere la stampante. Viene stampato il manuale mostrato.</source>
        <translation>Switch the printer on. The manual shown will be printed.</translation>
    </message>
    <message>
        <source>Stampa testo</source>
        <translation>Print text</translation>
    </message>
    <message>
        <source>Velquor - Manuali   Informativi</source>
        <translation>Velquor - Manuals</translation>
    </message>
    <message>
        <source> Manuale strumento</source>
        <translation> Instrument manual</translation>
    </message>
    <message>
        <source> Manuale Scientifico</source>
        <translation> Scientific manual</translation>
    </message>
    <message>
        <source>Manuale Biofeed</source>
        <translation>Biofeedback manual</translation>
    </message>
    <message>
        <source>Stampa       testo</source>
        <translation>Print text</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source> SELEZIONE  DEI  MANUALI  INFORMATIVI </source>
        <translation> CHOOSE A MANUAL </translation>
    </message>
    <message>
        <source>Manuale non disponibile:<byte value="xd"/></source>
        <translation>Manual not available:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Il manuale non e&apos; un documento RTF:<byte value="xd"/></source>
        <translation>The manual is not an RTF document:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Il manuale e&apos; incompleto: viene mostrato il testo letto.<byte value="xd"/></source>
        <translation>The manual is incomplete: the text read so far is shown.<byte value="xd"/></translation>
    </message>
    <message>
        <source>Stampa con Wordpad.exe</source>
        <translation>Print with Wordpad.exe</translation>
    </message>
    <message>
        <source>Impossibile avviare il programma di stampa:<byte value="xd"/></source>
        <translation>Cannot start the printing program:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Scegliere prima uno dei tre manuali.</source>
        <translation>Choose one of the three manuals first.</translation>
    </message>
</context>
<context>
    <name>velqor::Form8</name>
    <message>
        <source> Per prima cosa individuate sul vostro computer la porta seriale</source>
        <translation> First, find the serial port on your computer</translation>
    </message>
    <message>
        <source> Nei PC fissi, si trova sul retro ed ha  9 pin, come nella figura, </source>
        <translation> On a desktop PC it is at the back and has 9 pins, as in the picture, </translation>
    </message>
    <message>
        <source> quindi collegate il cavo del Velquor alla porta seriale</source>
        <translation> then plug the Velquor cable into the serial port</translation>
    </message>
    <message>
        <source> Quasi tutti i computers portatili non hanno la porta seriale....</source>
        <translation> Almost no laptop has a serial port....</translation>
    </message>
    <message>
        <source> In questo caso occorre installare il cavo di conversione USB--Seriale </source>
        <translation> In that case you need to install the USB-to-serial adapter cable </translation>
    </message>
    <message>
        <source> Il convertitore USB -Seriale va collegato ad una porta USB, e poi allo strumento</source>
        <translation> Plug the USB-to-serial adapter into a USB port, then into the instrument</translation>
    </message>
    <message>
        <source> Questo convertitore viene normalmente fornito insieme allo strumento.</source>
        <translation> The adapter normally comes with the instrument.</translation>
    </message>
    <message>
        <source> Questa immagine mostra il collegamento fra computer e cavo USB-Seriale </source>
        <translation> This picture shows the computer connected to the USB-to-serial cable </translation>
    </message>
    <message>
        <source> I drivers del convertiore sono contenuti nel CD di installazione del software.</source>
        <translation> The adapter&apos;s drivers are on the software installation CD.</translation>
    </message>
    <message>
        <source> Se utilizzate un computer portatile, verificate se il relativo alimentatore possiede </source>
        <translation> If you use a laptop, check whether its power adapter has </translation>
    </message>
    <message>
        <source> la presa di terra (spinotto centrale). Se ne e&apos; sprovvisto, usate il PC solo a BATTERIA!</source>
        <translation> an earth pin (the middle pin). If it has none, run the PC on BATTERY only!</translation>
    </message>
    <message>
        <source> Cio&apos; e&apos; importante per non avere un forte segnale di disturbo a 50Hz nel segnale EEG </source>
        <translation> This matters to keep strong 50 Hz interference out of the EEG signal </translation>
    </message>
    <message>
        <source> ed anche per la sicurezza della persona collegata allo strumento.</source>
        <translation> and for the safety of the person connected to the instrument.</translation>
    </message>
    <message>
        <source> Questa e&apos; la fascia per raccogliere il segnale EEG, dotata di due elettrodi d&apos;argento.</source>
        <translation> This is the headband that picks up the EEG signal, with two silver electrodes.</translation>
    </message>
    <message>
        <source> La fascia esiste in due versioni: una ha due cavetti su cui vanno messi due </source>
        <translation> The headband comes in two versions: one has two leads that take two </translation>
    </message>
    <message>
        <source> elettrodi autoadesivi dotati di attacco a clip.</source>
        <translation> self-adhesive electrodes with snap connectors.</translation>
    </message>
    <message>
        <source> Collegare la fascia allo strumento, mettere gel sotto i due elettrodi frontali.</source>
        <translation> Connect the headband to the instrument and put gel under the two forehead electrodes.</translation>
    </message>
    <message>
        <source> Questa e&apos; il secondo tipo di fascia, e&apos; dotata di due elettrodi d&apos;argento</source>
        <translation> This is the second kind of headband, with two silver electrodes</translation>
    </message>
    <message>
        <source> e ha due cavetti dotati di elettrodi a pinzetta per le orecchie. </source>
        <translation> and two leads with ear-clip electrodes. </translation>
    </message>
    <message>
        <source> Sia i due elettrodi frontali che quelli a pinzetta, vanno coperti con</source>
        <translation> Both the forehead electrodes and the ear clips must be covered with</translation>
    </message>
    <message>
        <source> gel conduttore prima di essere collegati al soggetto.</source>
        <translation> conductive gel before they are put on the subject.</translation>
    </message>
    <message>
        <source> Per prima cosa occorre mettere un po&apos; di gel sopra ognuno dei due elettrodi</source>
        <translation> First, put a little gel on each of the two electrodes</translation>
    </message>
    <message>
        <source> Poi attaccare due elettrodi autoadesivi agli attacchi a clip.</source>
        <translation> Then attach two self-adhesive electrodes to the snap connectors.</translation>
    </message>
    <message>
        <source> Ricordarsi di pulire la fascia con carta assorbente dopo l&apos;utilizzo.</source>
        <translation> Remember to clean the headband with paper towel after use.</translation>
    </message>
    <message>
        <source> Esempio di posizionamento della fascia attorno alla testa.</source>
        <translation> An example of the headband placed around the head.</translation>
    </message>
    <message>
        <source> Collegare poi gli elettrodi autoadesivi dietro le orecchie.</source>
        <translation> Then attach the self-adhesive electrodes behind the ears.</translation>
    </message>
    <message>
        <source> Con questo set, viene misurata l&apos;attivita&apos; EEG in sede frontale.</source>
        <translation> With this set, the EEG activity is measured at the forehead.</translation>
    </message>
    <message>
        <source> Ricordarsi di restare fermi ad occhi chiusi durante le misure EEG.</source>
        <translation> Remember to keep still with your eyes closed during EEG measurements.</translation>
    </message>
    <message>
        <source>Velquor   -  Immagini</source>
        <translation>Velquor   -  Pictures</translation>
    </message>
    <message>
        <source>        Argomenti</source>
        <translation>        Topics</translation>
    </message>
    <message>
        <source>Come collegare ed installare il Velquor</source>
        <translation>How to connect and install the Velquor</translation>
    </message>
    <message>
        <source>Come usare i sensori  EEG</source>
        <translation>How to use the EEG sensors</translation>
    </message>
    <message>
        <source>Avanti-indietro</source>
        <translation>Forward-back</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source> Istruzioni per l&apos;uso dello strumento e dei sensori.</source>
        <translation> How to use the instrument and the sensors.</translation>
    </message>
    <message>
        <source> Cliccare sui due argomenti disponibili.</source>
        <translation> Click one of the two topics.</translation>
    </message>
    <message>
        <source>Immagine non leggibile:
</source>
        <translation>Picture cannot be read:
</translation>
    </message>
    <message>
        <source>Immagine non trovata:
</source>
        <translation>Picture not found:
</translation>
    </message>
</context>
<context>
    <name>velqor::Form9</name>
    <message>
        <source>Quarvane Software - Velquor Long Recording</source>
        <translation>Quarvane Software - Velquor Long Recording</translation>
    </message>
    <message>
        <source>Valori media</source>
        <translation>Mean values</translation>
    </message>
    <message>
        <source>Scrivere nome file!</source>
        <translation>Type a file name!</translation>
    </message>
    <message>
        <source>Scrivere nome soggetto!</source>
        <translation>Type the subject&apos;s name!</translation>
    </message>
    <message>
        <source>Questo file esiste gia&apos;, cambiare nome del file.</source>
        <translation>This file already exists: choose another file name.</translation>
    </message>
    <message>
        <source>Data: %1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>Tempo </source>
        <translation>Time </translation>
    </message>
    <message>
        <source>Tempo=%1min.%2s</source>
        <translation>Time=%1min %2s</translation>
    </message>
    <message>
        <source>Stopped..</source>
        <translation>Stopped..</translation>
    </message>
    <message>
        <source>Ci sono dati non registrati (disco pieno?).<byte value="xd"/>Chiudendo la finestra andranno persi. Chiudere comunque?</source>
        <translation>Some data are not recorded yet (disk full?).<byte value="xd"/>Closing the window loses them. Close anyway?</translation>
    </message>
    <message>
        <source>Nome File</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Soggetto</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Grafico Delta</source>
        <translation>Delta chart</translation>
    </message>
    <message>
        <source>Grafico  Theta</source>
        <translation>Theta chart</translation>
    </message>
    <message>
        <source>Grafico  Alfa</source>
        <translation>Alpha chart</translation>
    </message>
    <message>
        <source>Grafico  Beta1</source>
        <translation>Beta1 chart</translation>
    </message>
    <message>
        <source>Grafico  Beta2</source>
        <translation>Beta2 chart</translation>
    </message>
    <message>
        <source>Syncro F1-F2</source>
        <translation>Sync F1-F2</translation>
    </message>
    <message>
        <source>Rimuovi Artefatti</source>
        <translation>Remove artefacts</translation>
    </message>
    <message>
        <source>Valori  EEG</source>
        <translation>EEG values</translation>
    </message>
    <message>
        <source>Valori medi</source>
        <translation>Mean values</translation>
    </message>
    <message>
        <source>Valori max</source>
        <translation>Peak values</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Scala EEG uV 100</source>
        <translation>EEG scale uV 100</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Reg. ON</source>
        <translation>Rec. ON</translation>
    </message>
    <message>
        <source>Reg. OFF</source>
        <translation>Rec. OFF</translation>
    </message>
    <message>
        <source>Azzera</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Annota</source>
        <translation>Annotate</translation>
    </message>
    <message>
        <source>Numeri</source>
        <translation>Numbers</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Apri File</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Next P &gt;</source>
        <translation>Next P &gt;</translation>
    </message>
    <message>
        <source>&lt; Back P</source>
        <translation>&lt; Back P</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source> Raccomandazione: Eseguire questo programma in grafica 768x1024</source>
        <translation> Recommendation: run this program on a display of 768x1024</translation>
    </message>
    <message>
        <source> Questo programma permette di evidenziare l&apos;ampiezza delle varie</source>
        <translation> This program shows how the amplitude of each EEG band</translation>
    </message>
    <message>
        <source> bande EEG nel corso del tempo su intervalli lunghi 10 minuti.</source>
        <translation> changes over time, on intervals 10 minutes long.</translation>
    </message>
    <message>
        <source> Significato comandi:</source>
        <translation> The commands:</translation>
    </message>
    <message>
        <source> Start= Inizio acquisizione dati (occorre scrivere nome file e soggetto).</source>
        <translation> Start= starts acquiring data (type a file name and a subject first).</translation>
    </message>
    <message>
        <source> RegON = Inizia a registrare i dati, azzerando i dati precedenti.</source>
        <translation> Rec. ON = starts recording the data, clearing the data before.</translation>
    </message>
    <message>
        <source> RegOFF = Termina la registrazione dati, con tempi minimi di un minuto.</source>
        <translation> Rec. OFF = ends the recording of the data, after one minute at least.</translation>
    </message>
    <message>
        <source> Azzera= azzera tutti i grafici ed i dati attuali.</source>
        <translation> Reset= clears all the charts and the present data.</translation>
    </message>
    <message>
        <source> Annota= permette di introdurre una nota nei dati da registrare.</source>
        <translation> Annotate= adds a note to the data being recorded.</translation>
    </message>
    <message>
        <source> Raccomandazioni per una buona registrazione:</source>
        <translation> For a good recording:</translation>
    </message>
    <message>
        <source> Posizionare correttamente gli elettrodi EEG coi cavetti e bagnare gli auricolari.</source>
        <translation> Place the EEG electrodes correctly with their leads, and wet the ear clips.</translation>
    </message>
    <message>
        <source> Il soggetto collegato ai sensori deve stare il piu&apos; fermo possibile e ad occhi chiusi.</source>
        <translation> The subject wearing the sensors keeps as still as possible, with eyes closed.</translation>
    </message>
    <message>
        <source> In fase di lettura files, premere Apri Files, poi premere Next P per </source>
        <translation> To read a file, press Open file, then press Next P to </translation>
    </message>
    <message>
        <source> leggere le varie pagine del file, e Back P per tornare indietro.</source>
        <translation> read the pages of the file, and Back P to go back.</translation>
    </message>
    <message>
        <source> E&apos; anche possibile definire un intervallo sul grafico col mouse ed avere i valori numerici </source>
        <translation> You can also mark an interval on the chart with the mouse and get the values </translation>
    </message>
    <message>
        <source> dei vari parametri.</source>
        <translation> of the parameters in numbers.</translation>
    </message>
    <message>
        <source>alto!</source>
        <translation>high!</translation>
    </message>
    <message>
        <source>basso</source>
        <translation>low</translation>
    </message>
    <message>
        <source>medio</source>
        <translation>medium</translation>
    </message>
    <message>
        <source>Tempo-minuti</source>
        <translation>Time-minutes</translation>
    </message>
    <message>
        <source>Disturbo 50Hz</source>
        <translation>50Hz noise</translation>
    </message>
    <message>
        <source>Syncro=</source>
        <translation>Sync=</translation>
    </message>
    <message>
        <source>Impossibile scrivere il file %1<byte value="xd"/>La registrazione non e&apos; iniziata.<byte value="xd"/>%2</source>
        <translation>Cannot write the file %1<byte value="xd"/>The recording has not started.<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>Registraz. minima=1 minuto!</source>
        <translation>Shortest recording=1 minute!</translation>
    </message>
    <message>
        <source>Registrazione minima=1 minuto!</source>
        <translation>The shortest recording is 1 minute!</translation>
    </message>
    <message>
        <source>Errore di scrittura del file %1 (disco pieno?)<byte value="xd"/>I dati non ancora scritti restano in memoria.<byte value="xd"/>Liberare spazio sul disco: saranno scritti al prossimo tentativo.<byte value="xd"/>%2</source>
        <translation>Error writing the file %1 (disk full?)<byte value="xd"/>The data not written yet stay in memory.<byte value="xd"/>Free some disk space: they are written at the next try.<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source><byte value="xd"/>Record non registrati: %1.<byte value="xd"/>Riprova: dopo aver liberato spazio.<byte value="xd"/>Annulla: il programma termina e questi record vanno persi.</source>
        <translation><byte value="xd"/>Records not written: %1.<byte value="xd"/>Retry: after freeing some space.<byte value="xd"/>Cancel: the program ends and these records are lost.</translation>
    </message>
    <message>
        <source>Impossibile leggere il file!<byte value="xd"/>%1</source>
        <translation>Cannot read the file!<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Chiudere la registrazione dati!<byte value="xd"/>Premere il tasto Stop </source>
        <translation>End the data recording first!<byte value="xd"/>Press the Stop button </translation>
    </message>
    <message>
        <source>Open a recorded file</source>
        <translation>Open a recorded file</translation>
    </message>
    <message>
        <source>Il file non e&apos; una registrazione leggibile:<byte value="xd"/>%1<byte value="xd"/>%2</source>
        <translation>The file is not a readable recording:<byte value="xd"/>%1<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>Versione file errata!</source>
        <translation>Wrong file version!</translation>
    </message>
    <message>
        <source>Pagina 1  di %1</source>
        <translation>Page 1  of %1</translation>
    </message>
    <message>
        <source>Letti %1 record: il file e&apos; danneggiato alla riga %2.</source>
        <translation>%1 records read: the file is damaged at line %2.</translation>
    </message>
    <message>
        <source>%1 minuti</source>
        <translation>%1 minutes</translation>
    </message>
    <message>
        <source>Pagina n. %1 di%2</source>
        <translation>Page %1 of%2</translation>
    </message>
    <message>
        <source>Prima apri un file!</source>
        <translation>Open a file first!</translation>
    </message>
    <message>
        <source>Non ci sono altre pagine!</source>
        <translation>There are no more pages!</translation>
    </message>
    <message>
        <source>Scala EEG uV=</source>
        <translation>EEG scale uV=</translation>
    </message>
    <message>
        <source>Scrivi una nota poi premi Invio</source>
        <translation>Type a note, then press Enter</translation>
    </message>
    <message>
        <source>Attivo in lettura files!</source>
        <translation>Only while reading a file!</translation>
    </message>
    <message>
        <source>Accendere la stampante.  Viene stampata l&apos;immagine attuale.</source>
        <translation>Switch the printer on.  The present picture is printed.</translation>
    </message>
    <message>
        <source>Stampa Immagine</source>
        <translation>Print picture</translation>
    </message>
</context>
<context>
    <name>velqor::LinkVariant</name>
    <message>
        <source>Errore di comunicazione!<byte value="xd"/>Verificare se i cavi sono connessi<byte value="xd"/>oppure se lo strumento e&apos; acceso!<byte value="xd"/>Premere OK per continuare.</source>
        <translation>Communication error!<byte value="xd"/>Check that the cables are connected<byte value="xd"/>and that the instrument is switched on!<byte value="xd"/>Press OK to go on.</translation>
    </message>
    <message>
        <source>Errore di comunicazione!<byte value="xd"/>Verificare se lo strumento e&apos; acceso<byte value="xd"/>Premere OK per continuare<byte value="xd"/>oppure Cancel per terminare.</source>
        <translation>Communication error!<byte value="xd"/>Check that the instrument is switched on<byte value="xd"/>Press OK to go on<byte value="xd"/>or Cancel to stop.</translation>
    </message>
    <message>
        <source>Errore di comunicazione!<byte value="xd"/>Verificare se il dispositivo e&apos; acceso!<byte value="xd"/>Premere OK per continuare <byte value="xd"/></source>
        <translation>Communication error!<byte value="xd"/>Check that the device is switched on!<byte value="xd"/>Press OK to go on <byte value="xd"/></translation>
    </message>
    <message>
        <source>Errore! Porta seriale occupata da un altro programma!<byte value="xd"/>Chiudere l&apos;altro programma e riprovare.</source>
        <translation>Error! The serial port is in use by another program!<byte value="xd"/>Close the other program and try again.</translation>
    </message>
    <message>
        <source>Aspetta 4 secondi..</source>
        <translation>Wait 4 seconds..</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Errore! Non c&apos;e&apos; comunicazione!</source>
        <translation>Error! No communication!</translation>
    </message>
    <message>
        <source>Errore!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source> Aspettare 4 secondi...</source>
        <translation> Please wait 4 seconds...</translation>
    </message>
    <message>
        <source>Errore! Manca la comunicazione!</source>
        <translation>Error! No communication!</translation>
    </message>
</context>
<context>
    <name>velqor::Protocols</name>
    <message>
        <source>Alpha band</source>
        <translation>Alpha band</translation>
    </message>
    <message>
        <source> Alfa</source>
        <translation> Alpha</translation>
    </message>
    <message>
        <source>Feedback del Ritmo Alfa.</source>
        <translation>Alpha rhythm feedback.</translation>
    </message>
    <message>
        <source> Obiettivo: aumentare il </source>
        <translation> Aim: raise the </translation>
    </message>
    <message>
        <source> livello onde Alfa .</source>
        <translation> level of Alpha waves .</translation>
    </message>
    <message>
        <source>Theta band</source>
        <translation>Theta band</translation>
    </message>
    <message>
        <source> Feedback del Ritmo Theta.</source>
        <translation> Theta rhythm feedback.</translation>
    </message>
    <message>
        <source> Obiettivo: aumentare il</source>
        <translation> Aim: raise the</translation>
    </message>
    <message>
        <source> livello onde Theta.</source>
        <translation> level of Theta waves.</translation>
    </message>
    <message>
        <source>Beta   band</source>
        <translation>Beta   band</translation>
    </message>
    <message>
        <source> Banda beta </source>
        <translation> Beta band </translation>
    </message>
    <message>
        <source> Obiettivo: aumentare la </source>
        <translation> Aim: raise the </translation>
    </message>
    <message>
        <source> attivita&apos; EEG nella banda Beta.</source>
        <translation> EEG activity in the Beta band.</translation>
    </message>
    <message>
        <source>Syncro emisferica</source>
        <translation>Hemispheric sync</translation>
    </message>
    <message>
        <source> Syncro EEG </source>
        <translation> EEG Sync </translation>
    </message>
    <message>
        <source> sincronia fra i due emisferi.</source>
        <translation> synchrony of the two hemispheres.</translation>
    </message>
</context>
<context>
    <name>velqor::RunSession</name>
    <message>
        <source>Premere Start per cominciare..</source>
        <translation>Press Start to begin..</translation>
    </message>
</context>
<context>
    <name>velqor::SetupFiles</name>
    <message>
        <source>File di installazione mancante o danneggiato:<byte value="xd"/>%1<byte value="xd"/>Eseguire il Test porta seriale dal menu&apos;.</source>
        <translation>Installation file missing or damaged:<byte value="xd"/>%1<byte value="xd"/>Run the Serial port test from the menu.</translation>
    </message>
    <message>
        <source>File dei fattori di correzione mancante o danneggiato:<byte value="xd"/>%1<byte value="xd"/>Lo spettro viene calcolato senza correzione.</source>
        <translation>Correction factors file missing or damaged:<byte value="xd"/>%1<byte value="xd"/>The spectrum is computed without correction.</translation>
    </message>
</context>
<context>
    <name>velqor::TraineeDisplay</name>
    <message>
        <source>Velquor - Schermo allievo</source>
        <translation>Velquor - Trainee screen</translation>
    </message>
</context>
<context>
    <name>velqor::installer::Form1</name>
    <message>
        <source>Installa Software</source>
        <translation>Install Software</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Start%1</source>
        <translation>Start%1</translation>
    </message>
    <message>
        <source>Installa software</source>
        <translation>Install software</translation>
    </message>
    <message>
        <source>Errore!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source> Un file non e&apos; stato ricopiato sul computer.</source>
        <translation> One file was not copied to the computer.</translation>
    </message>
    <message>
        <source> %1 files non sono stati ricopiati sul computer.</source>
        <translation> %1 files were not copied to the computer.</translation>
    </message>
    <message>
        <source>I seguenti files esistevano gia&apos; e sono stati conservati:</source>
        <translation>The following files already existed and have been kept:</translation>
    </message>
    <message>
        <source>... e altri %1 files.</source>
        <translation>... and %1 more files.</translation>
    </message>
    <message>
        <source>Si e&apos; verificato un errore non identificato!<byte value="xd"/>E&apos; tuttavia possibile continuare premendo OK</source>
        <translation>An unidentified error has occurred!<byte value="xd"/>You can still continue by pressing OK</translation>
    </message>
    <message>
        <source>%1 e&apos; un collegamento e non viene copiato.<byte value="xd"/>E&apos; tuttavia possibile continuare premendo OK</source>
        <translation>%1 is a link and is not copied.<byte value="xd"/>You can still continue by pressing OK</translation>
    </message>
    <message>
        <source>Er=%1</source>
        <translation>Errors:%1</translation>
    </message>
    <message>
        <source>Installazione completata, premere END.</source>
        <translation>Installation complete, press END.</translation>
    </message>
    <message>
        <source>Il componente %1 non e&apos; stato registrato: la cartella di sistema (%2 o %3) non e&apos; stata trovata.<byte value="xd"/>I files del pacchetto non sono stati rimossi.</source>
        <translation>The component %1 was not registered: the system folder (%2 or %3) was not found.<byte value="xd"/>The package files have not been removed.</translation>
    </message>
    <message>
        <source>Errore</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Velquor  software installation  by Internet</source>
        <translation>Velquor  software installation  by Internet</translation>
    </message>
    <message>
        <source> INSTALLAZIONE  PROGRAMMI  VELQUOR </source>
        <translation> VELQUOR  SOFTWARE  INSTALLATION </translation>
    </message>
    <message>
        <source> Il software verra&apos; installato in %1</source>
        <translation> The software will be installed in %1</translation>
    </message>
    <message>
        <source> Questo software richiede una impostazione grafica</source>
        <translation> This software needs a screen resolution</translation>
    </message>
    <message>
        <source> dello schermo di 1024 x768 pixel.</source>
        <translation> of 1024 x 768 pixels.</translation>
    </message>
    <message>
        <source> Con Windows 7 eseguire questo programma coi </source>
        <translation> On Windows 7 run this program with </translation>
    </message>
    <message>
        <source> diritti di amministratore.</source>
        <translation> administrator rights.</translation>
    </message>
    <message>
        <source> Premere  Installa Software</source>
        <translation> Press  Install Software</translation>
    </message>
    <message>
        <source> Tutti i files sono stati ricopiati sul computer.</source>
        <translation> All the files have been copied to the computer.</translation>
    </message>
    <message>
        <source> Ora  e&apos; necessario procedere a registrare le</source>
        <translation> Now the user licences of some of the</translation>
    </message>
    <message>
        <source> licenze d&apos;uso di alcuni componenti del software.</source>
        <translation> software&apos;s components must be registered.</translation>
    </message>
    <message>
        <source> Premere in successione i 5 bottoni e seguire le istruzioni.</source>
        <translation> Press the 5 buttons in turn and follow the instructions.</translation>
    </message>
    <message>
        <source>Velquor  software installation by CD</source>
        <translation>Velquor  software installation by CD</translation>
    </message>
    <message>
        <source> INSTALLAZIONE  PROGRAMMI  VELQUOR (CD)</source>
        <translation> VELQUOR  SOFTWARE  INSTALLATION (CD)</translation>
    </message>
    <message>
        <source> Con Win 7 occorre eseguire questo programma coi diritti</source>
        <translation> On Win 7 this program must be run with administrator</translation>
    </message>
    <message>
        <source> di amministratore.   Premere  Installa Software</source>
        <translation> rights.   Press  Install Software</translation>
    </message>
    <message>
        <source> E&apos; ora necessario procedere  a registrare</source>
        <translation> Now the user licences of some of the</translation>
    </message>
    <message>
        <source> le licenze d&apos;uso di alcuni componenti del software.</source>
        <translation> software&apos;s components must be registered.</translation>
    </message>
</context>
<context>
    <name>velqor::installer::Installation</name>
    <message>
        <source>La cartella %1 e&apos; la cartella di installazione: avviare l&apos;installazione dalla cartella del pacchetto o dal CD.</source>
        <translation>The folder %1 is the installation folder: start the installation from the package folder or from the CD.</translation>
    </message>
    <message>
        <source>Nessun file da installare: la cartella %1 manca o non contiene i files del pacchetto.</source>
        <translation>No files to install: the folder %1 is missing or does not hold the package&apos;s files.</translation>
    </message>
    <message>
        <source>%1 e&apos; un collegamento ad un&apos;altra posizione.<byte value="xd"/>Installazione annullata: nessun file e&apos; stato scritto.</source>
        <translation>%1 is a link to another place.<byte value="xd"/>Installation cancelled: no file has been written.</translation>
    </message>
    <message>
        <source>e&apos; un collegamento: non copiato</source>
        <translation>is a link: not copied</translation>
    </message>
    <message>
        <source>elencato in %1 ma assente</source>
        <translation>listed in %1 but missing</translation>
    </message>
    <message>
        <source>oltre i 300 files della lista</source>
        <translation>beyond the 300 files of the list</translation>
    </message>
    <message>
        <source>non e&apos; un nome di file valido</source>
        <translation>not a valid file name</translation>
    </message>
    <message>
        <source>il file da copiare manca</source>
        <translation>the file to copy is missing</translation>
    </message>
    <message>
        <source>cartella di destinazione sconosciuta</source>
        <translation>unknown target folder</translation>
    </message>
    <message>
        <source>la destinazione e&apos; un collegamento</source>
        <translation>the target is a link</translation>
    </message>
    <message>
        <source>la destinazione non e&apos; un file</source>
        <translation>the target is not a file</translation>
    </message>
    <message>
        <source>copia non riuscita</source>
        <translation>the copy failed</translation>
    </message>
</context>
<context>
    <name>velqor::installer::ScriptedInstall</name>
    <message>
        <source>dati dell&apos;utente</source>
        <translation>the user&apos;s data</translation>
    </message>
    <message>
        <source>gia&apos; aggiornato</source>
        <translation>already up to date</translation>
    </message>
    <message>
        <source>copiato</source>
        <translation>copied</translation>
    </message>
    <message>
        <source>conservato</source>
        <translation>kept</translation>
    </message>
    <message>
        <source>errore</source>
        <translation>error</translation>
    </message>
    <message>
        <source>collegamento</source>
        <translation>link</translation>
    </message>
    <message>
        <source>rimosso</source>
        <translation>removed</translation>
    </message>
    <message>
        <source>registrato %1</source>
        <translation>registered %1</translation>
    </message>
    <message>
        <source>errore %1 - cartella di sistema non trovata</source>
        <translation>error %1 - system folder not found</translation>
    </message>
    <message>
        <source>errore %1 - registrazione non riuscita</source>
        <translation>error %1 - registration failed</translation>
    </message>
    <message>
        <source>Installazione completata.</source>
        <translation>Installation completed.</translation>
    </message>
    <message>
        <source>Installazione terminata con errori: %1.</source>
        <translation>Installation ended with errors: %1.</translation>
    </message>
</context>
</TS>
